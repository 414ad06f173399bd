/*
 * Each question or action becomes one run of a command-line tool in m_environment, whose printed
 * text is then parsed; no connection to the X server is kept between calls. What is read goes
 * through run(), where a failed tool and one that printed nothing look alike, so the callers take
 * an empty result for "none" or "no". Windows pass between the methods as the id text the tools
 * print: decimal from xdotool, hexadecimal from xwininfo.
 */
#include "xdisplay.h"

#include <QRegularExpression>

#include <algorithm>

using namespace Qt::StringLiterals;

QByteArray XDisplay::run(const QString &program, const QStringList &arguments, int timeoutMs) const
{
    return toolOutput(m_environment, program, arguments, timeoutMs).value_or(QByteArray());
}

bool XDisplay::succeeds(const QString &program, const QStringList &arguments) const
{
    return toolOutput(m_environment, program, arguments).has_value();
}

QString XDisplay::findWindow(qint64 pid, WindowRole role) const
{
    // By its process, never by its title: a window manager's frame may carry the same title,
    // as mutter's frames client does since mutter 44.
    const QStringList windows =
        QString::fromLatin1(
            run(u"xdotool"_s, {u"search"_s, u"--onlyvisible"_s, u"--pid"_s, QString::number(pid)}))
            .split(u'\n', Qt::SkipEmptyParts);
    for (const QString &window : windows) {
        const QByteArray transient = run(u"xprop"_s, {u"-id"_s, window, u"WM_TRANSIENT_FOR"_s});
        // xprop prints "window id # 0x..." where the property is set. A window without it counts
        // as Main, and so does one for which xprop fails.
        if (transient.contains("window id") == (role == WindowRole::Box))
            return window;
    }
    return {};
}

QStringList XDisplay::topLevelWindows() const
{
    const QString children = QString::fromLatin1(run(u"xwininfo"_s, {u"-root"_s, u"-children"_s}));
    QStringList windows;
    // The multiline option lets ^ match at each child's line, not just at the start of the output.
    for (const QRegularExpressionMatch &child :
         QRegularExpression(u"^\\s+(0x[0-9a-f]+) "_s, QRegularExpression::MultilineOption)
             .globalMatch(children)) {
        if (isVisible(child.captured(1)))
            windows.append(child.captured(1));
    }
    // An X server gives out ids in increasing order.
    std::sort(windows.begin(), windows.end(), [](const QString &one, const QString &other) {
        // As text, 0xa00001 would come after 0x1200001; as numbers it comes first.
        return one.toULong(nullptr, 16) < other.toULong(nullptr, 16);
    });
    return windows;
}

QString XDisplay::waitForWindow(qint64 pid, WindowRole role) const
{
    QString window;
    // When the time runs out, the last search has left `window` empty, and that is returned.
    waitUntil([&] { return !(window = findWindow(pid, role)).isEmpty(); }, startWaitMs);
    return window;
}

bool XDisplay::isVisible(const QString &window) const
{
    return run(u"xwininfo"_s, {u"-id"_s, window}).contains("IsViewable");
}

QRect XDisplay::screenGeometry(const QString &window) const
{
    const QString info = QString::fromLatin1(run(u"xwininfo"_s, {u"-id"_s, window}));
    auto field = [&](const QString &name) {
        // A field that is not found gives 0, so a window that is gone comes out as an empty
        // rectangle at 0,0. The sign matters for a window that reaches beyond the left or top
        // edge.
        return QRegularExpression(name + u":\\s+(-?\\d+)"_s).match(info).captured(1).toInt();
    };
    return {field(u"Absolute upper-left X"_s), field(u"Absolute upper-left Y"_s), field(u"Width"_s),
            field(u"Height"_s)};
}

void XDisplay::keys(const QString &window, const QStringList &keys) const
{
    // --sync waits for the activation, or the first keys could still reach the window active
    // before.
    run(u"xdotool"_s,
        QStringList{u"windowactivate"_s, u"--sync"_s, window, u"key"_s, u"--delay"_s, u"50"_s} +
            keys);
}

void XDisplay::type(const QString &window, const QString &text) const
{
    run(u"xdotool"_s,
        {u"windowactivate"_s, u"--sync"_s, window, u"type"_s, u"--delay"_s, u"50"_s, text});
}

void XDisplay::click(const QString &window, QPoint position) const
{
    // With --window, the position counts from the window's own top-left corner.
    run(u"xdotool"_s,
        {u"windowactivate"_s, u"--sync"_s, window, u"mousemove"_s, u"--window"_s, window,
         QString::number(position.x()), QString::number(position.y()), u"click"_s, u"1"_s});
}

QByteArray XDisplay::clipboard() const
{
    return run(u"xclip"_s, {u"-o"_s, u"-selection"_s, u"clipboard"_s});
}

void XDisplay::setClipboard(const QByteArray &text) const
{
    // xclip goes to the background and serves the selection until another program takes it.
    QProcess xclip;
    xclip.setProcessEnvironment(m_environment);
    // The background xclip inherits its outputs: with the null device it holds no pipe of this
    // QProcess open.
    xclip.setStandardOutputFile(QProcess::nullDevice());
    xclip.setStandardErrorFile(QProcess::nullDevice());
    xclip.start(u"xclip"_s, {u"-selection"_s, u"clipboard"_s});
    xclip.write(text);
    // xclip reads its input to the end before it takes the selection, so the channel must be
    // closed before the wait.
    xclip.closeWriteChannel();
    xclip.waitForFinished();
    // Reading the text back shows that the new selection is being served before the test goes on.
    waitUntil([&] { return clipboard() == text; }, reactionWaitMs);
}

void XDisplay::screenshot(const QString &window, const QString &path) const
{
    run(u"import"_s, {u"-window"_s, window, path});
}
