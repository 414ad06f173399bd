// Keys that a focused button answers to, as buttons of a dialog do.
#pragma once

#include <QList>
#include <QObject>

class QAbstractButton;

// While one of the buttons has the focus, the bare letter of any enabled button's mnemonic, in
// either case, presses that button, and Enter presses the focused one. Escape stays unbound.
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
