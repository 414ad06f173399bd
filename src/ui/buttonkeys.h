// Keys that a focused button answers to, as buttons of a dialog do.
#pragma once

#include <QList>
#include <QObject>

class QAbstractButton;
class QKeyEvent;
class QWidget;

// While one of the buttons has the focus, the bare letter of any enabled button's mnemonic, in
// either case, presses that button, and Enter or Space presses the focused one. Escape stays
// unbound. Every key presses its button at once, Alt+letter included: Qt's own mnemonics click a
// tenth of a second later, and would lose an Alt+C typed right after Alt+G. A key held down
// presses its button once, wherever the focus is among `controls`: its repeats press nothing. In
// the text box, Alt with a letter that no enabled button takes types nothing: Alt is a command
// key, not a character's (AltGr's characters are typed as ever).
class ButtonKeys : public QObject
{
    Q_OBJECT

public:
    ButtonKeys(const QList<QWidget *> &controls, QObject *parent);

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    // The enabled button whose mnemonic `key` is, if any.
    QAbstractButton *mnemonicButton(const QKeyEvent &key) const;
    // Whether the press `key` is a repeat of a key held down.
    bool repeats(const QKeyEvent &key) const;

    QList<QAbstractButton *> m_buttons;
    // The last release of a key that Qt did not take for a repeat's.
    struct Release
    {
        quint32 scanCode = 0;
        quint64 timestamp = 0;
    };
    Release m_lastRelease;
};
