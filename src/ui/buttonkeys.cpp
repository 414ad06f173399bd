#include "buttonkeys.h"

#include <QAbstractButton>
#include <QKeyEvent>

ButtonKeys::ButtonKeys(const QList<QWidget *> &controls, QObject *parent) : QObject(parent)
{
    for (QWidget *control : controls) {
        control->installEventFilter(this);
        if (auto *button = qobject_cast<QAbstractButton *>(control))
            m_buttons.append(button);
    }
}

bool ButtonKeys::eventFilter(QObject *watched, QEvent *event)
{
    auto *button = qobject_cast<QAbstractButton *>(watched);
    if (event->type() == QEvent::Shortcut && button) {
        button->click();
        return true;
    }
    if (event->type() != QEvent::KeyPress && event->type() != QEvent::ShortcutOverride &&
        event->type() != QEvent::KeyRelease)
        return false;
    const auto *key = static_cast<const QKeyEvent *>(event);
    if (event->type() == QEvent::KeyRelease) {
        if (!key->isAutoRepeat())
            m_lastRelease = {key->nativeScanCode(), key->timestamp()};
        // Space pressed its button as it went down.
        return button && key->key() == Qt::Key_Space;
    }
    const Qt::KeyboardModifiers modifiers = key->modifiers() & ~Qt::KeypadModifier;
    const bool alt =
        modifiers.testFlag(Qt::AltModifier) && !modifiers.testFlag(Qt::ControlModifier);
    const bool bare = modifiers == Qt::NoModifier || modifiers == Qt::ShiftModifier;
    const bool pressesFocused =
        key->key() == Qt::Key_Return || key->key() == Qt::Key_Enter || key->key() == Qt::Key_Space;

    // In the text box, a command key's letter is no character, held down or not.
    const bool typesACommandLetter =
        !button && alt && !key->text().isEmpty() && key->text().front().isPrint();
    if (event->type() == QEvent::KeyPress && typesACommandLetter)
        return true;
    if (repeats(*key)) {
        // Taken here, the repeat of Alt+letter reaches no mnemonic; that of a key a button
        // answers to reaches no button. A letter held in the text box types as any other.
        const bool pressesAButton = (alt && mnemonicButton(*key)) ||
                                    (button && bare && (pressesFocused || mnemonicButton(*key)));
        if (pressesAButton)
            event->accept();
        return pressesAButton;
    }
    if (event->type() == QEvent::ShortcutOverride)
        return false;
    if (!button || !bare)
        return false;
    if (pressesFocused) {
        button->click();
        return true;
    }
    if (QAbstractButton *pressed = mnemonicButton(*key)) {
        pressed->click();
        return true;
    }
    return false;
}

QAbstractButton *ButtonKeys::mnemonicButton(const QKeyEvent &key) const
{
    for (QAbstractButton *button : m_buttons) {
        const QKeySequence mnemonic = QKeySequence::mnemonic(button->text());
        if (button->isEnabled() && !mnemonic.isEmpty() && mnemonic[0].key() == Qt::Key(key.key()))
            return button;
    }
    return nullptr;
}

// Qt's X11 client tells a repeat by the press it finds queued right behind the release; on a busy
// machine that press may not have come in yet, and the pair passes for a new press. The X server
// gives both halves of a repeat the same time, which no release and press of a finger share.
bool ButtonKeys::repeats(const QKeyEvent &key) const
{
    return key.isAutoRepeat() ||
           (key.nativeScanCode() != 0 && key.nativeScanCode() == m_lastRelease.scanCode &&
            key.timestamp() == m_lastRelease.timestamp);
}
