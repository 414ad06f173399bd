// The window's commands timed in-process, each pressed as the user's key reaches it: generate
// (Alt+G), a first save (Alt+C with no journal yet: the banner too) and a later save (Alt+C).
// Each is timed twice: the command alone, and until the window has painted what changed and
// flushed the frame that shows it. Prints the median and 99th percentile in microseconds.
//   latency ROUNDS
#include "ui/application.h"
#include "ui/generateur.h"

#include <QApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QTemporaryDir>
#include <QTest>

#include <algorithm>
#include <cstdio>
#include <functional>

namespace {
double percentile(std::vector<double> samples, double fraction)
{
    std::sort(samples.begin(), samples.end());
    return samples[std::min(samples.size() - 1, std::size_t(fraction * samples.size()))];
}
} // namespace

int main(int argc, char *argv[])
{
    const int rounds = argc > 1 ? std::max(1, std::atoi(argv[1])) : 1000;
    // Qt is given only the program's path: the rest is this program's own.
    int qtArgumentCount = 1;
    QApplication app(qtArgumentCount, argv);
    setUpApplication();
    QTemporaryDir dir;
    QDir::setCurrent(dir.path());
    TForm1 form;
    form.show();
    // Alt+letter reaches the buttons only in the active window.
    form.activateWindow();
    if (!QTest::qWaitForWindowActive(&form))
        return 1;
    QTest::keyClick(&form, Qt::Key_G, Qt::AltModifier);

    struct Command
    {
        const char *name;
        Qt::Key key;
        std::function<void()> before;
    };
    const Command commands[] = {
        {"generate", Qt::Key_G, [] {}},
        {"first save", Qt::Key_C, [] { QFile::remove(QStringLiteral("Insultes.txt")); }},
        {"later save", Qt::Key_C, [] {}},
    };
    std::printf("command\tframe\tp50_us\tp99_us\n");
    for (const bool frame : {false, true}) {
        for (const Command &command : commands) {
            std::vector<double> samples;
            for (int round = 0; round < rounds; ++round) {
                command.before();
                QElapsedTimer timer;
                timer.start();
                QTest::keyClick(&form, command.key, Qt::AltModifier);
                // What the command changed gets painted and flushed to the window system.
                if (frame)
                    QCoreApplication::processEvents(QEventLoop::ExcludeUserInputEvents);
                samples.push_back(timer.nsecsElapsed() / 1000.0);
                // The journal would otherwise grow by a few hundred bytes a save.
                if (round % 100 == 99)
                    QFile::remove(QStringLiteral("Insultes.txt"));
            }
            std::printf("%s\t%s\t%.1f\t%.1f\n", command.name, frame ? "with" : "without",
                        percentile(samples, 0.5), percentile(samples, 0.99));
        }
    }
    return 0;
}
