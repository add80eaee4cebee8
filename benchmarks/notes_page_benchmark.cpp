// The desktop Notes page over a vault of 10,000 notes, 30 folders and 200 files, offscreen: its
// first paint, searches, a kind chip and a view change, a full scroll and the refresh after one
// autosave, each beside the store's own query or a bare QListView of as many one-line rows; the
// opening of a note at the body's limit and a keystroke and a new line at its end, beside a bare
// QPlainTextEdit of the editor's size and font; then the peak memory of the page over this vault
// and over one of 100 notes, each in a process of its own. Prints the median of a few runs.
#include "app_paths.h"
#include "bench_mode.h"
#include "bench_notes.h"
#include "bench_support.h"
#include "clock.h"
#include "desktop/notes/desk_notes_list_pane.h"
#include "desktop/notes/desktop_note_editor.h"
#include "desktop/notes/desktop_notes_page.h"
#include "memory_policy.h"
#include "navigation/navigator.h"
#include "screens/notes/notes_filter_request.h"
#include "services/notes/notes_file_names.h"
#include "services/notes/notes_service.h"

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <memory>
#include <QApplication>
#include <QBuffer>
#include <QDir>
#include <QFile>
#include <QImage>
#include <QKeyEvent>
#include <QListView>
#include <QPlainTextEdit>
#include <QProcess>
#include <QRandomGenerator>
#include <QScrollBar>
#include <QStringListModel>
#include <QTemporaryDir>

namespace {

const int bigNoteCount = benchScaled(10'000, 60);
const int smallNoteCount = benchScaled(100, 10);
constexpr int topFolders = 10; // each with two subfolders: 30 folders
const int fileCount = benchScaled(200, 10);
constexpr int imageEvery = 10; // one file in ten is a picture
const int runs = benchScaled(7, 1);
const QString accountKey = QStringLiteral("bench@example.com");
const QSize windowSize(1400, 900);

QByteArray pictureBytes(int seed)
{
    QImage image(1600, 1200, QImage::Format_RGB32);
    image.fill(QColor::fromHsv(seed * 37 % 360, 160, 220));
    QByteArray bytes;
    QBuffer buffer(&bytes);
    buffer.open(QIODevice::WriteOnly);
    image.save(&buffer, "PNG");
    return bytes;
}

// Folders and files through the store; the notes written straight to disk, as setting them up
// one by one is not what is measured.
void buildVault(const QString &root, int noteCount)
{
    AppPaths::setTestRoot(root);
    QStringList folderIds;
    {
        NotesService notes;
        runUntilDone(notes.openAccount(accountKey));
        for (int top = 0; top < topFolders; ++top) {
            auto creating = notes.createFolder(QStringLiteral("Course %1").arg(top + 1));
            NoteFolder parent;
            runUntilDone([&]() -> QCoro::Task<> { parent = co_await std::move(creating); }());
            folderIds.append(parent.id);
            for (int child = 0; child < 2; ++child) {
                auto creatingChild
                    = notes.createFolder(QStringLiteral("Week %1").arg(child + 1), {.parentId = parent.id});
                NoteFolder made;
                runUntilDone([&]() -> QCoro::Task<> { made = co_await std::move(creatingChild); }());
                folderIds.append(made.id);
            }
        }
        QList<IncomingFile> incoming;
        QDir().mkpath(*notes.stagingDir());
        for (int i = 0; i < fileCount; ++i) {
            const bool picture = i % imageEvery == 0;
            const QString name
                = picture ? QStringLiteral("photo_%1.png").arg(i) : QStringLiteral("report_%1.txt").arg(i);
            const QString staged = *notes.stagingDir() + u'/' + name;
            QFile file(staged);
            if (!file.open(QIODevice::WriteOnly))
                qFatal("cannot stage %s", qPrintable(staged));
            file.write(picture ? pictureBytes(i) : QByteArray("Quarterly numbers ").repeated(20 + i));
            file.close();
            incoming.append({staged, name, {}});
        }
        runUntilDone(notes.importFiles(
            incoming, std::nullopt, [](const VaultFile &, const IncomingFile &) -> QCoro::Task<DuplicateChoice> {
                co_return DuplicateChoice::skip;
            }));
        if (notes.totalCount() != fileCount)
            qFatal("imported %d files", notes.totalCount());
        runUntilDone(notes.close());
    }
    const QString account = AppPaths::dataDir() + QStringLiteral("/notes/accounts/") + accountDirName(accountKey);
    const QString notesDir = account + QStringLiteral("/notes");
    QDir().mkpath(notesDir);
    QFile::remove(account + QStringLiteral("/index.json"));
    QRandomGenerator random(42);
    for (int i = 0; i < noteCount; ++i) {
        Note note = BenchNotes::note(random, i);
        if (i % 2 == 0)
            note.folderId = folderIds[i / 2 % folderIds.size()];
        if (i % 7 == 0)
            note.origin = NoteOrigin::distraction;
        if (i % 11 == 0)
            note.session = NoteSessionLink{QStringLiteral("session_%1").arg(i), 1'700'000'000'000 + i, 25,
                i % 22 == 0 ? std::optional<QString>(BenchNotes::words(random, 3)) : std::nullopt};
        note.pinned = i % 500 == 0;
        note.createdAt = 1'700'000'000'000 + i * 60'000LL;
        note.updatedAt = note.createdAt;
        BenchNotes::write(notesDir, note);
    }
}

void openStore(NotesService &notes, int expected)
{
    runUntilDone(notes.openAccount(accountKey));
    if (notes.totalCount() != expected)
        qFatal("the store holds %d items, not %d", notes.totalCount(), expected);
}

double milliseconds(const std::function<void()> &work)
{
    const auto start = std::chrono::steady_clock::now();
    work();
    return std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - start).count();
}

double medianOf(const std::function<void()> &work)
{
    return framedMedian(runs, work, [] {});
}

// The page in a window with the navigator it lives under in the program.
struct PageWindow
{
    std::unique_ptr<QWidget> window;
    DesktopNotesPage *page = nullptr;

    PageWindow(NotesService &notes, NotesFilterRequest &filter)
        : window(std::make_unique<QWidget>())
    {
        window->resize(windowSize);
        auto *navigator = new Navigator(window.get());
        navigator->resize(windowSize);
        page = new DesktopNotesPage(notes, filter);
        navigator->setHome(page);
        window->show();
        window->repaint();
    }

    QListView &list() const { return *page->listPane()->list(); }
};

// A viewport's height per step, each step repainted; gives the number of steps.
int scrollToBottom(QAbstractScrollArea &view)
{
    QScrollBar *bar = view.verticalScrollBar();
    int steps = 0;
    for (int value = 0;; value += view.viewport()->height()) {
        bar->setValue(std::min(value, bar->maximum()));
        view.viewport()->repaint();
        ++steps;
        if (value >= bar->maximum())
            break;
    }
    return steps;
}

qint64 peakKiB()
{
    QFile status(QStringLiteral("/proc/self/status"));
    if (!status.open(QIODevice::ReadOnly))
        return -1;
    for (const QByteArray &line : status.readAll().split('\n')) {
        if (line.startsWith("VmHWM:"))
            return line.mid(6).trimmed().split(' ').first().toLongLong();
    }
    return -1;
}

// A child process: opens the vault at root, with the page when asked, scrolls it through and
// searches once, then prints its peak resident memory in KiB.
int memoryChild(const QString &root, int expected, bool withPage)
{
    AppPaths::setTestRoot(root);
    ManualClock clock(QDateTime(QDate(2026, 3, 10), QTime(12, 0)));
    NotesService notes;
    openStore(notes, expected);
    NotesFilterRequest filter;
    std::unique_ptr<PageWindow> shown;
    if (withPage) {
        shown = std::make_unique<PageWindow>(notes, filter);
        scrollToBottom(shown->list());
        shown->page->setSearchText(QStringLiteral("physics"));
        clock.advance(200);
        shown->window->repaint();
        QApplication::processEvents();
    } else {
        volatile qsizetype sink
            = notes.entries({.allFolders = true}).size() + notes.search(QStringLiteral("physics")).size();
        (void)sink;
    }
    std::printf("%lld\n", static_cast<long long>(peakKiB()));
    return 0;
}

double peakMiB(const QString &program, const QString &root, int expected, bool withPage)
{
    QProcess child;
    child.start(program,
        {QStringLiteral("--memory"), root, QString::number(expected),
            withPage ? QStringLiteral("page") : QStringLiteral("store")});
    if (!child.waitForFinished(-1) || child.exitCode() != 0)
        qFatal("the memory run failed: %s", child.readAllStandardError().constData());
    return child.readAllStandardOutput().trimmed().toLongLong() / 1024.0;
}

void row(const char *what, double ms, const char *baseline, double baselineMs, const char *aim)
{
    std::printf("%-38s %9.2f ms   %-34s %9.2f ms   %s\n", what, ms, baseline, baselineMs, aim);
}

// A key typed into the field and taken back, the pair repeated: the median of the typing alone.
double keystroke(QPlainTextEdit &field, Qt::Key key, const QString &text)
{
    field.setFocus();
    field.moveCursor(QTextCursor::End);
    bool typed = false;
    return framedMedian(
        runs,
        [&] {
            QKeyEvent press(QEvent::KeyPress, key, Qt::NoModifier, text);
            QApplication::sendEvent(&field, &press);
            typed = true;
        },
        [&] {
            if (!typed)
                return;
            QKeyEvent press(QEvent::KeyPress, Qt::Key_Backspace, Qt::NoModifier);
            QApplication::sendEvent(&field, &press);
        });
}

struct LongNoteFigures
{
    double open = 0;
    double bareOpen = 0;
    double letter = 0;
    double bareLetter = 0;
    double newLine = 0;
    double bareNewLine = 0;
};

// Opening a note at the body's limit, from the selection to the painted editor, then typing at its
// end; the baseline is a bare QPlainTextEdit of the editor's size and font given the same text.
LongNoteFigures longNoteFigures(NotesService &notes, DesktopNotesPage &page, const QString &otherId)
{
    // Room for the typing, below the limit's own texts.
    const Note note = BenchNotes::longNote(NotesService::maxBodyLength - 10);
    runUntilDone(notes.saveNote(note));
    LongNoteFigures figures;
    figures.open = framedMedian(
        runs, [&] { runUntilDone(page.select(note.id)); },
        [&] {
            runUntilDone(page.select(otherId));
            QApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        });
    runUntilDone(page.select(note.id));
    QApplication::processEvents();
    auto *body = page.editor()->findChild<QPlainTextEdit *>(QStringLiteral("desk-note-body"));
    if (!body || body->document()->characterCount() - 1 != note.body.size())
        qFatal("the long note did not open");
    const QSize editorSize = page.editor()->size();
    figures.letter = keystroke(*body, Qt::Key_A, QStringLiteral("a"));
    figures.newLine = keystroke(*body, Qt::Key_Return, QStringLiteral("\r"));

    std::unique_ptr<QPlainTextEdit> bare;
    figures.bareOpen = framedMedian(
        runs,
        [&] {
            bare = std::make_unique<QPlainTextEdit>();
            bare->setFont(body->font());
            bare->resize(editorSize);
            bare->setPlainText(note.body);
            bare->show();
        },
        [&] { bare.reset(); });
    figures.bareLetter = keystroke(*bare, Qt::Key_A, QStringLiteral("a"));
    figures.bareNewLine = keystroke(*bare, Qt::Key_Return, QStringLiteral("\r"));
    // The vault goes back to what the memory runs count.
    runUntilDone(page.select(otherId));
    QApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    runUntilDone(notes.deleteForever({note.id}));
    return figures;
}

const char *verdict(bool met)
{
    return met ? "aim met" : "AIM MISSED";
}

} // namespace

int main(int argc, char **argv)
{
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    MemoryPolicy::keepFreedMemory();
    const QStringList args = QApplication::arguments();
    if (args.size() == 5 && args[1] == QStringLiteral("--memory"))
        return memoryChild(args[2], args[3].toInt(), args[4] == QStringLiteral("page"));

    QTemporaryDir smallRoot;
    QTemporaryDir bigRoot;
    buildVault(smallRoot.path(), smallNoteCount);
    buildVault(bigRoot.path(), bigNoteCount);

    // The page's timers run on the clock, so the search debounce fires when the benchmark says.
    ManualClock clock(QDateTime(QDate(2026, 3, 10), QTime(12, 0)));
    NotesService notes;
    openStore(notes, bigNoteCount + fileCount);
    NotesFilterRequest filter;
    // Connected before any page: the moment the store announces a change.
    std::chrono::steady_clock::time_point announced;
    QObject::connect(&notes, &NotesService::changed, &app, [&] { announced = std::chrono::steady_clock::now(); });

    // First paint: a new page over the open store, up to its first full paint.
    std::unique_ptr<PageWindow> shown;
    const double firstPaint = framedMedian(
        runs, [&] { shown = std::make_unique<PageWindow>(notes, filter); },
        [&] {
            shown.reset();
            QApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        });
    DesktopNotesPage &page = *shown->page;
    QListView &list = shown->list();
    if (list.model()->rowCount() != bigNoteCount + fileCount)
        qFatal("the list shows %d rows", list.model()->rowCount());

    QStringListModel bareModel;
    {
        QStringList lines;
        for (int i = 0; i < bigNoteCount; ++i)
            lines.append(QStringLiteral("Note %1").arg(i));
        bareModel.setStringList(lines);
    }
    std::unique_ptr<QListView> bare;
    const double bareFirstPaint = framedMedian(
        runs,
        [&] {
            bare = std::make_unique<QListView>();
            bare->setUniformItemSizes(true);
            bare->setVerticalScrollMode(QAbstractItemView::ScrollPerPixel); // as the page's list scrolls
            bare->setModel(&bareModel);
            bare->resize(windowSize);
            bare->show();
            bare->repaint();
        },
        [&] { bare.reset(); });

    QScrollBar &bar = *list.verticalScrollBar();
    int steps = 0;
    int bareSteps = 0;
    const double scroll = framedMedian(
        runs, [&] { steps = scrollToBottom(list); }, [&] { bar.setValue(0); });
    const double bareScroll = framedMedian(
        runs, [&] { bareSteps = scrollToBottom(*bare); }, [&] { bare->verticalScrollBar()->setValue(0); });
    bar.setValue(0);

    // A search: from the debounce firing to the repainted list.
    const auto searchTimes = [&](const QString &query) {
        const double pageMs = framedMedian(
            runs,
            [&] {
                clock.advance(200);
                list.viewport()->repaint();
            },
            [&] {
                page.clearSearch();
                page.setSearchText(query);
            });
        if (page.query() != query)
            qFatal("the search did not run");
        const double storeMs = medianOf([&] { (void)notes.search(query); });
        return std::pair{pageMs, storeMs};
    };
    const auto [oneWord, oneWordStore] = searchTimes(QStringLiteral("physics"));
    const auto [twoWords, twoWordsStore] = searchTimes(QStringLiteral("physics essay"));

    const double allEntries = medianOf([&] { (void)notes.entries({.allFolders = true}); });
    page.clearSearch();
    const double kindChange = framedMedian(
        runs,
        [&] {
            page.setKind(NotesFilter::checklists);
            list.viewport()->repaint();
        },
        [&] { page.setKind(NotesFilter::all); });
    page.setKind(NotesFilter::all);
    const double parkedEntries
        = medianOf([&] { (void)notes.entries({.allFolders = true, .filter = NotesFilter::parked}); });
    const double viewChange = framedMedian(
        runs,
        [&] {
            page.showView(NotesView::parked);
            list.viewport()->repaint();
        },
        [&] { page.showView(NotesView::all); });
    page.showView(NotesView::all);

    // The refresh after an autosave of the open note: from the store's announcement to the end of
    // the page's own handling, plus the repaint of the list.
    // A note, not a file: files sort among the notes, more of them near the top in the short mode.
    const QList<VaultEntry> entries = notes.entries({.allFolders = true});
    const QString openId = std::find_if(std::next(entries.begin()), entries.end(), [](const VaultEntry &entry) {
        return entry.isNote();
    })->id();
    runUntilDone(page.select(openId));
    std::chrono::steady_clock::time_point handled;
    QObject::connect(&notes, &NotesService::changed, &app, [&] { handled = std::chrono::steady_clock::now(); });
    Note edited = *notes.noteById(openId);
    std::vector<double> refreshes;
    for (int i = 0; i < runs; ++i) {
        edited.body += QStringLiteral(" more");
        runUntilDone(notes.saveNote(edited));
        const double handling = std::chrono::duration<double, std::milli>(handled - announced).count();
        refreshes.push_back(handling + milliseconds([&] { list.viewport()->repaint(); }));
        QApplication::processEvents();
    }
    std::sort(refreshes.begin(), refreshes.end());
    const double autosave = refreshes[refreshes.size() / 2];
    const LongNoteFigures longNote = longNoteFigures(notes, page, openId);

    shown.reset();
    bare.reset();
    QApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    runUntilDone(notes.close());

    const QString program = QApplication::applicationFilePath();
    const double storeSmall = peakMiB(program, smallRoot.path(), smallNoteCount + fileCount, false);
    const double pageSmall = peakMiB(program, smallRoot.path(), smallNoteCount + fileCount, true);
    const double storeBig = peakMiB(program, bigRoot.path(), bigNoteCount + fileCount, false);
    const double pageBig = peakMiB(program, bigRoot.path(), bigNoteCount + fileCount, true);

    std::printf("notes page over %d notes, %d folders, %d files (%d pictures), %dx%d, median of %d runs\n",
        bigNoteCount, topFolders * 3, fileCount, fileCount / imageEvery, windowSize.width(), windowSize.height(), runs);
    row("first paint", firstPaint, "bare QListView first paint", bareFirstPaint,
        verdict(firstPaint <= 2 * bareFirstPaint));
    row("search \"physics\"", oneWord, "store search", oneWordStore, verdict(oneWord <= oneWordStore + 16));
    row("search \"physics essay\"", twoWords, "store search", twoWordsStore, verdict(twoWords <= twoWordsStore + 16));
    row("kind chip: Checklists", kindChange, "store entries (all folders)", allEntries,
        verdict(kindChange <= allEntries + 16));
    row("view: Parked thoughts", viewChange, "store entries (parked)", parkedEntries,
        verdict(viewChange <= parkedEntries + 16));
    row("refresh after one autosave", autosave, "store entries (all folders)", allEntries,
        verdict(autosave <= allEntries + 16));
    row("open a note of 199,990 characters", longNote.open, "bare QPlainTextEdit, same text", longNote.bareOpen, "");
    row("  a letter typed at its end", longNote.letter, "bare QPlainTextEdit", longNote.bareLetter, "");
    row("  a new line at its end", longNote.newLine, "bare QPlainTextEdit", longNote.bareNewLine, "");
    row("scroll top to bottom", scroll, "bare QListView full scroll", bareScroll, "");
    row("  per step of a viewport's height", scroll / steps, "bare QListView per step", bareScroll / bareSteps, "");
    std::printf("%-38s %9.1f MiB  over %d notes: %.1f MiB   %s\n", "peak memory, page", pageBig, smallNoteCount,
        pageSmall, verdict(pageBig <= pageSmall + 20));
    std::printf(
        "%-38s %9.1f MiB  over %d notes: %.1f MiB\n", "peak memory, store alone", storeBig, smallNoteCount, storeSmall);
    std::printf("%-38s %9.1f MiB  over %d notes: %.1f MiB\n", "page beyond the store alone", pageBig - storeBig,
        smallNoteCount, pageSmall - storeSmall);
    return 0;
}
