#include "buttonkeys.h"

#include <QAbstractButton>
#include <QKeyEvent>

ButtonKeys::ButtonKeys(const QList<QAbstractButton *> &buttons, QObject *parent)
    : QObject(parent), m_buttons(buttons)
{
    for (QAbstractButton *button : buttons)
        button->installEventFilter(this);
}

bool ButtonKeys::eventFilter(QObject *watched, QEvent *event)
{
    if (event->type() == QEvent::Shortcut) {
        static_cast<QAbstractButton *>(watched)->click();
        return true;
    }
    if (event->type() != QEvent::KeyPress)
        return false;
    const auto *key = static_cast<QKeyEvent *>(event);
    const Qt::KeyboardModifiers modifiers = key->modifiers() & ~Qt::KeypadModifier;
    if (key->isAutoRepeat() || (modifiers != Qt::NoModifier && modifiers != Qt::ShiftModifier))
        return false;

    if (key->key() == Qt::Key_Return || key->key() == Qt::Key_Enter) {
        static_cast<QAbstractButton *>(watched)->click();
        return true;
    }
    for (QAbstractButton *button : std::as_const(m_buttons)) {
        const QKeySequence mnemonic = QKeySequence::mnemonic(button->text());
        if (button->isEnabled() && !mnemonic.isEmpty() &&
            mnemonic[0].key() == Qt::Key(key->key())) {
            button->click();
            return true;
        }
    }
    return false;
}
