// The journal's save against its floor: the same nine lines' bytes, each line with a bare open,
// write and close. Timed in pairs, A B A B, for a first save (a new journal: the banner too) and
// a later one; or N later saves one way, for an instruction count. Saves here leave out the sync
// that the window makes after each, except in the sync mode, which weighs it.
//   journalsave time PAIRS     prints, per kind of save, the medians in microseconds and the
//                              median of the per-pair ratios
//   journalsave sync PAIRS DIR prints the same for a later save in DIR with its sync against one
//                              without
//   journalsave program N      N later saves through the program's journal
//   journalsave raw N          N later saves with the bare system calls
#include "generator/composition.h"
#include "generator/wordtables.h"
#include "journal/journalfile.h"
#include "journal/journallines.h"
#include "support/journalbytes.h"

#include <QDir>
#include <QElapsedTimer>
#include <QTemporaryDir>

#include <algorithm>
#include <cstdio>
#include <cstring>
#include <fcntl.h>
#include <unistd.h>

using namespace Qt::StringLiterals;

namespace {
const char journalName[] = "Insultes.txt";

Tvanne anInsult()
{
    Tvanne vanne;
    for (const SlotDraw &draw : drawOrder)
        vanne.*draw.slot = builtInWordTables()[draw.table].at(0);
    return vanne;
}

void programSave(const JournalFile &journal, const QStringList &lines, bool sync = false)
{
    for (const QString &line : lines)
        journal.appendLine(encodedJournalLine(line));
    if (sync)
        journal.syncData();
}

void rawSave(const QList<QByteArray> &lines, const QByteArray &banner, bool first)
{
    for (qsizetype i = 0; i < lines.size(); ++i) {
        const QByteArray bytes = first && i == 0 ? banner + lines[i] : lines[i];
        const int fd = ::open(journalName, O_WRONLY | O_APPEND | O_CREAT | O_CLOEXEC, 0666);
        if (fd < 0 || ::write(fd, bytes.constData(), bytes.size()) != bytes.size() ||
            ::close(fd) != 0)
            std::exit(2);
    }
}

double median(std::vector<double> values)
{
    std::sort(values.begin(), values.end());
    return values[values.size() / 2];
}
} // namespace

int main(int argc, char *argv[])
{
    if (argc < 3)
        return 2;
    const int count = std::max(1, std::atoi(argv[2]));
    const bool weighSync = std::strcmp(argv[1], "sync") == 0;
    if (weighSync && argc < 4)
        return 2;
    QTemporaryDir dir(weighSync
                          ? QDir(QString::fromLocal8Bit(argv[3])).filePath(u"journal-XXXXXX"_s)
                          : QDir::tempPath() + u"/journal-XXXXXX"_s);
    QDir::setCurrent(dir.path());
    const JournalFile journal(QString::fromLatin1(journalName), encodedJournalBanner());
    const QStringList lines = journalEntry(anInsult());
    QList<QByteArray> rawLines;
    for (const QString &line : lines)
        rawLines.append(journalBytes({line}));
    const QByteArray banner = bannerBytes();

    if (std::strcmp(argv[1], "program") == 0) {
        programSave(journal, lines);
        for (int i = 0; i < count; ++i)
            programSave(journal, lines);
        return 0;
    }
    if (std::strcmp(argv[1], "raw") == 0) {
        rawSave(rawLines, banner, true);
        for (int i = 0; i < count; ++i)
            rawSave(rawLines, banner, false);
        return 0;
    }

    if (weighSync) {
        std::vector<double> synced, unsynced, ratio;
        programSave(journal, lines);
        for (int pair = 0; pair < count; ++pair) {
            QElapsedTimer timer;
            timer.start();
            programSave(journal, lines, true);
            synced.push_back(timer.nsecsElapsed() / 1000.0);
            timer.restart();
            programSave(journal, lines);
            unsynced.push_back(timer.nsecsElapsed() / 1000.0);
            ratio.push_back(synced.back() / unsynced.back());
        }
        std::printf("save\tsynced_us\tunsynced_us\tratio\n");
        std::printf("later\t%.1f\t%.1f\t%.2f\n", median(synced), median(unsynced), median(ratio));
        return 0;
    }

    std::printf("save\tprogram_us\traw_us\tratio\n");
    for (const bool first : {true, false}) {
        std::vector<double> program, raw, ratio;
        for (int pair = 0; pair < count; ++pair) {
            if (first || pair % 100 == 0)
                QFile::remove(QString::fromLatin1(journalName));
            QElapsedTimer timer;
            timer.start();
            programSave(journal, lines);
            program.push_back(timer.nsecsElapsed() / 1000.0);
            if (first)
                QFile::remove(QString::fromLatin1(journalName));
            timer.restart();
            rawSave(rawLines, banner, first);
            raw.push_back(timer.nsecsElapsed() / 1000.0);
            ratio.push_back(program.back() / raw.back());
        }
        std::printf("%s\t%.1f\t%.1f\t%.2f\n", first ? "first" : "later", median(program),
                    median(raw), median(ratio));
    }
    return 0;
}
