// Tooltip timing of the window's buttons.
#pragma once

#include <QList>
#include <QObject>
#include <QProxyStyle>

class QAbstractButton;

// A tooltip shows after the pointer has rested half a second on a button and goes after two and a
// half seconds; a disabled button shows none.
class ButtonTips : public QObject
{
    Q_OBJECT

public:
    ButtonTips(const QList<QAbstractButton *> &buttons, QObject *parent);

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;
};

// The half-second rest before a tooltip is the style's to say, for the whole application. Over
// Qt's Fusion whatever style the desktop's Qt integration asks for (Breeze, on Plasma 6): the
// desktop gives the colours, the window keeps its designed shapes, the buttons' and the bevel's,
// the text box's sunken border, and the mnemonics underlined.
class TooltipDelayStyle : public QProxyStyle
{
    Q_OBJECT

public:
    TooltipDelayStyle();
    int styleHint(StyleHint hint, const QStyleOption *option, const QWidget *widget,
                  QStyleHintReturn *returnData) const override;
};
