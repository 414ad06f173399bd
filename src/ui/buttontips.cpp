/*
 * The style sets how long the pointer rests before Qt sends a tooltip request; the event filter
 * then answers it for the watched buttons and limits how long the tip stays.
 */
#include "buttontips.h"

#include <QAbstractButton>
#include <QHelpEvent>
#include <QToolTip>

using namespace Qt::StringLiterals;

namespace {
constexpr int restBeforeTipMs = 500;
constexpr int tipShownMs = 2500;
} // namespace

ButtonTips::ButtonTips(const QList<QAbstractButton *> &buttons, QObject *parent) : QObject(parent)
{
    // Only buttons get the filter: eventFilter() relies on it for its unchecked cast.
    for (QAbstractButton *button : buttons)
        button->installEventFilter(this);
}

bool ButtonTips::eventFilter(QObject *watched, QEvent *event)
{
    if (event->type() != QEvent::ToolTip)
        return false;
    // Qt also sends tooltip requests to disabled widgets.
    auto *button = static_cast<QAbstractButton *>(watched);
    if (button->isEnabled())
        QToolTip::showText(static_cast<QHelpEvent *>(event)->globalPos(), button->toolTip(), button,
                           {}, tipShownMs);
    // Consumed even when disabled: passed on, the request would have QWidget show the tip itself.
    return true;
}

TooltipDelayStyle::TooltipDelayStyle() : QProxyStyle(u"Fusion"_s) {}

int TooltipDelayStyle::styleHint(StyleHint hint, const QStyleOption *option, const QWidget *widget,
                                 QStyleHintReturn *returnData) const
{
    if (hint == SH_ToolTip_WakeUpDelay)
        return restBeforeTipMs;
    if (hint == SH_UnderlineShortcut)
        return 1;
    return QProxyStyle::styleHint(hint, option, widget, returnData);
}
