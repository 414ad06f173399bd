// Keys that a focused button answers to, as buttons of a dialog do.
#pragma once

#include <QList>
#include <QObject>

class QAbstractButton;

// While one of the buttons has the focus, the bare letter of any enabled button's mnemonic, in
// either case, presses that button, and Enter presses the focused one. Escape stays unbound.
// Every key presses its button at once, Alt+letter included: Qt's own mnemonics click a tenth of
// a second later, and would lose an Alt+C typed right after Alt+G.
class ButtonKeys : public QObject
{
    Q_OBJECT

public:
    ButtonKeys(const QList<QAbstractButton *> &buttons, QObject *parent);

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    QList<QAbstractButton *> m_buttons;
};
