/*
 * Clicks buttons straight from the events of the controls it filters, before those controls handle
 * them. Shortcut events are answered first, then repeats are sorted out, then come the first
 * presses on a focused button; mnemonicButton finds the button a letter stands for. What the
 * filter does not take goes on to the control.
 */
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
    if (event->type() != QEvent::KeyPress && event->type() != QEvent::ShortcutOverride)
        return false;
    const auto *key = static_cast<QKeyEvent *>(event);
    // Enter on the keypad carries KeypadModifier and would otherwise not count as bare.
    const Qt::KeyboardModifiers modifiers = key->modifiers() & ~Qt::KeypadModifier;
    const bool alt = modifiers == Qt::AltModifier;
    const bool bare = modifiers == Qt::NoModifier || modifiers == Qt::ShiftModifier;
    const bool enter = key->key() == Qt::Key_Return || key->key() == Qt::Key_Enter;

    if (key->isAutoRepeat()) {
        // Taken here, the repeat of Alt+letter reaches no mnemonic; that of a key a button
        // answers to reaches no button. A letter held in the text box types as any other.
        const bool pressesAButton =
            (alt && mnemonicButton(*key)) || (button && bare && (enter || mnemonicButton(*key)));
        // Accepting a ShortcutOverride keeps Qt from trying the key as a shortcut; the repeat then
        // comes back as a KeyPress, which is swallowed here too.
        if (pressesAButton)
            event->accept();
        return pressesAButton;
    }
    // ShortcutOverride precedes the KeyPress of the same key: clicking on both would press the
    // button twice.
    if (event->type() == QEvent::ShortcutOverride || !button || !bare)
        return false;
    if (enter) {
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
