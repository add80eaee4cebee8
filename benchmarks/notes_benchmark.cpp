// Opens an account of 10,000 notes with and without a valid index, searches it and saves one
// note, each beside a plain baseline on the same machine: cat of the same bytes, or one synced
// write of the same size. Prints the median of a few runs and its ratio to the baseline; where the
// baseline shares the disk or the cores with the work, the two runs alternate, so that both meet
// the same flush times and the same load from elsewhere.
#include "app_paths.h"
#include "bench_mode.h"
#include "bench_notes.h"
#include "bench_support.h"
#include "memory_policy.h"
#include "services/notes/notes_file_names.h"
#include "services/notes/notes_file_system.h"
#include "services/notes/notes_service.h"

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <fcntl.h>
#include <functional>
#include <QCoreApplication>
#include <QDir>
#include <QEventLoop>
#include <QFile>
#include <QProcess>
#include <QRandomGenerator>
#include <QTemporaryDir>
#include <unistd.h>

namespace {

const int noteCount = benchScaled(10'000, 50);
const int runs = benchScaled(5, 1);
const int pairedRuns = benchScaled(15, 1);
const QString accountKey = QStringLiteral("bench@example.com");

double milliseconds(const std::function<void()> &work)
{
    const auto start = std::chrono::steady_clock::now();
    work();
    return std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - start).count();
}

// The median of several timed runs; prepare runs untimed before each.
double median(const std::function<void()> &work, const std::function<void()> &prepare = {})
{
    std::vector<double> times;
    for (int i = 0; i < runs; ++i) {
        if (prepare)
            prepare();
        times.push_back(milliseconds(work));
    }
    std::sort(times.begin(), times.end());
    return times[times.size() / 2];
}

struct Paired
{
    double work = 0;
    double baseline = 0;
};

// The medians of work and baseline timed in turns; prepare runs untimed before each run of work.
Paired pairedMedians(
    const std::function<void()> &work, const std::function<void()> &baseline, const std::function<void()> &prepare)
{
    std::vector<double> workTimes;
    std::vector<double> baselineTimes;
    for (int i = 0; i < pairedRuns; ++i) {
        prepare();
        workTimes.push_back(milliseconds(work));
        baselineTimes.push_back(milliseconds(baseline));
    }
    std::sort(workTimes.begin(), workTimes.end());
    std::sort(baselineTimes.begin(), baselineTimes.end());
    return {workTimes[workTimes.size() / 2], baselineTimes[baselineTimes.size() / 2]};
}

// Writes the note files directly: setting the account up is not what is measured.
QStringList writeNotes(const QString &notesDir)
{
    QDir().mkpath(notesDir);
    QRandomGenerator random(42);
    QStringList names;
    for (int i = 0; i < noteCount; ++i) {
        names.append(BenchNotes::write(notesDir, BenchNotes::note(random, i)));
    }
    return names;
}

void runCat(const QString &dir, const QStringList &names)
{
    QProcess cat;
    cat.setWorkingDirectory(dir);
    cat.setStandardOutputFile(QProcess::nullDevice());
    cat.start(QStringLiteral("cat"), names);
    cat.waitForFinished(-1);
}

double catTime(const QString &dir, const QStringList &names)
{
    return median([&] { runCat(dir, names); });
}

qint64 bytesOf(const QString &dir, const QStringList &names)
{
    qint64 total = 0;
    for (const QString &name : names)
        total += QFileInfo(dir + u'/' + name).size();
    return total;
}

void syncedWrite(const QString &path, const QByteArray &bytes)
{
    const int fd = ::open(QFile::encodeName(path).constData(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0600);
    if (fd < 0 || ::write(fd, bytes.constData(), size_t(bytes.size())) != bytes.size() || ::fsync(fd) != 0)
        qFatal("baseline write failed");
    ::close(fd);
}

void row(const char *what, double ms, const QString &baseline, double baselineMs)
{
    std::printf("%-34s %10.2f ms    baseline: %-40s %10.2f ms  %6.1fx\n", what, ms, qPrintable(baseline), baselineMs,
        ms / baselineMs);
}

} // namespace

int main(int argc, char **argv)
{
    QCoreApplication app(argc, argv);
    MemoryPolicy::keepFreedMemory();
    QTemporaryDir root;
    AppPaths::setTestRoot(root.path());
    const QString account = AppPaths::dataDir() + QStringLiteral("/notes/accounts/") + accountDirName(accountKey);
    const QString notesDir = account + QStringLiteral("/notes");
    const QString indexPath = account + QStringLiteral("/index.json");
    const QStringList names = writeNotes(notesDir);

    NotesService notes;
    // The first open parses every file and schedules the index; closing writes it.
    runUntilDone(notes.openAccount(accountKey));
    runUntilDone(notes.close());

    const Paired withIndex = pairedMedians([&] { runUntilDone(notes.openAccount(accountKey)); },
        [&] { runCat(account, {QStringLiteral("index.json")}); }, [&] { runUntilDone(notes.close()); });
    runUntilDone(notes.close());
    const double withoutIndex = median([&] { runUntilDone(notes.openAccount(accountKey)); },
        [&] {
            runUntilDone(notes.close());
            QFile::remove(indexPath);
        });
    if (notes.totalCount() != noteCount)
        qFatal("loaded %d notes", notes.totalCount());

    QString corpus;
    for (const VaultEntry &entry : notes.entries({.allFolders = true}))
        corpus += entry.note().searchText() + u'\n';
    QList<VaultEntry> found;
    volatile bool hit = false;
    const Paired search = pairedMedians([&] { found = notes.search(QStringLiteral("physics chapter")); },
        [&] { hit = corpus.contains(QStringLiteral("no such words anywhere")); }, [] {});

    Note note = *notes.noteById(names.first().chopped(5));
    int edit = 0;
    const QByteArray noteBytes = QByteArray::fromStdString(note.toJson().dump());
    const QString plain = root.path() + QStringLiteral("/baseline.json");
    syncedWrite(plain, noteBytes);
    const Paired save = pairedMedians([&] { runUntilDone(notes.saveNote(note)); },
        [&] { syncedWrite(plain, noteBytes); }, [&] { note.title = QString::number(++edit); });
    runUntilDone(notes.close());

    std::printf("notes: %d, note files: %.1f MB, index: %.1f MB, %d search hits, median of %d runs (%d in turns with "
                "the baseline for the first, third and last rows)\n",
        noteCount, bytesOf(notesDir, names) / 1048576.0, QFileInfo(indexPath).size() / 1048576.0, int(found.size()),
        runs, pairedRuns);
    row("open, valid index", withIndex.work, QStringLiteral("cat index.json"), withIndex.baseline);
    row("open, no index", withoutIndex, QStringLiteral("cat of every note file"), catTime(notesDir, names));
    row("search \"physics chapter\"", search.work, QStringLiteral("one substring scan of the search text"),
        search.baseline);
    row("save one note", save.work, QStringLiteral("one synced write of %1 bytes").arg(noteBytes.size()),
        save.baseline);
    return 0;
}
