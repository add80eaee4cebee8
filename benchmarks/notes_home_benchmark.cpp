// The phone notes home offscreen over 10,000 notes and 500 stored files: the time from a store
// notification to the next frame in grid and in list view, and from the search's debounce to the
// frame for a two-word search, each beside the store's own `entries` and `search` in the same run,
// with the count of cell widgets the home holds. Then one keystroke in the note editor on a
// 180,000-character note beside the same keystroke in a bare QPlainTextEdit, in its default font and
// in the editor's, and the same for the desktop note editor. Prints medians.
#include "app_paths.h"
#include "bench_app.h"
#include "bench_mode.h"
#include "bench_notes.h"
#include "bench_support.h"
#include "clock.h"
#include "desktop/notes/desktop_note_editor.h"
#include "navigation/navigator.h"
#include "screens/notes/note_editor_screen.h"
#include "screens/notes/notes_filter_request.h"
#include "screens/notes/notes_home_screen.h"
#include "services/notes/notes_file_names.h"
#include "services/notes/notes_service.h"
#include "widgets/notes/file_tile.h"
#include "widgets/notes/note_card.h"
#include "widgets/notes/vault_entry_slivers.h"

#include <chrono>
#include <cstdio>
#include <functional>
#include <optional>
#include <QApplication>
#include <QDir>
#include <QFile>
#include <QKeyEvent>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QRandomGenerator>

namespace {

const int homeNoteCount = benchScaled(10'000, 50);
const int homeFileCount = benchScaled(500, 5);
const int homeRuns = benchScaled(15, 1);
const int editorNoteLength = benchScaled(180'000, 2'000);
const QString homeAccount = QStringLiteral("bench@example.com");
const QString homeQuery = QStringLiteral("physics chapter");

// Writes the note files directly: setting the account up is not what is measured.
void writeHomeNotes(const QString &notesDir)
{
    QDir().mkpath(notesDir);
    QRandomGenerator random(42);
    for (int i = 0; i < homeNoteCount; ++i) {
        Note note = BenchNotes::note(random, i);
        note.pinned = i % 97 == 0;
        BenchNotes::write(notesDir, note);
    }
}

// Stores the files through the import, as the picker's copies would arrive.
void importHomeFiles(NotesService &notes)
{
    QDir().mkpath(*notes.stagingDir());
    QList<IncomingFile> files;
    for (int i = 0; i < homeFileCount; ++i) {
        const QString name = QStringLiteral("lecture %1.txt").arg(i);
        const QString path = *notes.stagingDir() + QStringLiteral("/bench_%1.txt").arg(i);
        QFile file(path);
        if (!file.open(QIODevice::WriteOnly))
            qFatal("cannot stage %s", qPrintable(path));
        file.write(QByteArray("chapter ") + QByteArray::number(i));
        files.append({path, name, QStringLiteral("text/plain")});
    }
    const auto keepBoth = [](const VaultFile &, const IncomingFile &) -> QCoro::Task<DuplicateChoice> {
        co_return DuplicateChoice::keepBoth;
    };
    runUntilDone(notes.importFiles(files, std::nullopt, keepBoth));
}

double storeMedian(const std::function<void()> &work)
{
    return framedMedian(homeRuns, work, [] {});
}

// Every card and tile widget alive in the program, parented or not.
qsizetype cellWidgets()
{
    qsizetype count = 0;
    for (QWidget *widget : QApplication::allWidgets())
        count += qobject_cast<NoteCard *>(widget) || qobject_cast<FileTile *>(widget) ? 1 : 0;
    return count;
}

// Puts the text in the search field as typed, which starts the debounce.
void typeInto(QLineEdit *field, const QString &text)
{
    field->selectAll();
    QKeyEvent press(QEvent::KeyPress, Qt::Key_unknown, Qt::NoModifier, text);
    QApplication::sendEvent(field, &press);
}

void homeFigures(NotesService &notes, ManualClock &clock)
{
    QWidget window;
    window.resize(400, 860);
    auto *navigator = new Navigator(&window);
    navigator->resize(window.size());
    NotesFilterRequest requests;
    auto *home = new NotesHomeScreen(notes, requests);
    navigator->setHome(home);
    window.show();
    QApplication::processEvents();
    auto *list = home->findChild<VaultEntrySlivers *>();

    for (const NotesViewMode mode : {NotesViewMode::grid, NotesViewMode::list}) {
        NotesSettings settings = notes.settings();
        settings.viewMode = mode;
        runUntilDone(notes.updateSettings(settings));
        QApplication::processEvents();
        const double frame = storeMedian([&] { Q_EMIT notes.changed(); });
        const double entries = storeMedian([&] { notes.entries({.allFolders = true}); });
        std::printf("store notification to frame, %-4s %8.2f ms   store entries() %8.2f ms   screen adds %7.2f ms   "
                    "%lld cells painted, %lld cell widgets\n",
            mode == NotesViewMode::grid ? "grid" : "list", frame, entries, frame - entries,
            static_cast<long long>(list->paintedIds().size()), static_cast<long long>(cellWidgets()));
    }

    auto *field = home->findChild<QLineEdit *>(QStringLiteral("notes-search"));
    qsizetype hits = 0;
    const double search = storeMedian([&] { hits = notes.search(homeQuery).size(); });
    const double searched = framedMedian(
        homeRuns, [&] { clock.advance(200); },
        [&] {
            // Another query first, so the timed one is a change.
            typeInto(field, QStringLiteral("x"));
            clock.advance(200);
            typeInto(field, homeQuery);
        });
    if (home->query() != homeQuery)
        qFatal("the search did not run");
    std::printf("debounce to frame, \"%s\"   %8.2f ms   store search()  %8.2f ms   screen adds %7.2f ms   "
                "%lld hits, %lld cells painted, %lld cell widgets\n",
        qPrintable(homeQuery), searched, search, searched - search, static_cast<long long>(hits),
        static_cast<long long>(list->paintedIds().size()), static_cast<long long>(cellWidgets()));
    std::fflush(stdout);
}

void typeLetter(QPlainTextEdit *field)
{
    QKeyEvent press(QEvent::KeyPress, Qt::Key_A, Qt::NoModifier, QStringLiteral("a"));
    QApplication::sendEvent(field, &press);
}

double keystrokes(QPlainTextEdit *field)
{
    field->setFocus();
    field->moveCursor(QTextCursor::End);
    // One letter more first: each run's backspace then leaves the note at its length, so no run
    // crosses the footer's character-count threshold, which a real keystroke crosses once.
    typeLetter(field);
    QApplication::processEvents();
    return framedMedian(
        homeRuns, [&] { typeLetter(field); },
        [&] {
            QKeyEvent press(QEvent::KeyPress, Qt::Key_Backspace, Qt::NoModifier);
            QApplication::sendEvent(field, &press);
        });
}

double bareKeystrokes(const QString &text, const std::optional<QFont> &font)
{
    QWidget window;
    window.resize(400, 860);
    auto *bare = new QPlainTextEdit(&window);
    if (font)
        bare->setFont(*font);
    bare->setPlainText(text);
    bare->resize(window.size());
    window.show();
    return keystrokes(bare);
}

void editorFigures(NotesService &notes, ManualClock &clock)
{
    const Note note = BenchNotes::longNote(editorNoteLength);
    runUntilDone(notes.saveNote(note));

    QWidget window;
    window.resize(400, 860);
    auto *navigator = new Navigator(&window);
    navigator->resize(window.size());
    navigator->setHome(new QWidget);
    window.show();
    auto opening = NoteEditorScreen::open(navigator, notes, note.id);
    QPlainTextEdit *body = nullptr;
    for (int i = 0; i < 200 && !(body && body->toPlainText().size() == editorNoteLength); ++i) {
        clock.advance(16);
        QApplication::processEvents();
        body = window.findChild<QPlainTextEdit *>(QStringLiteral("note-body"));
    }
    if (!body)
        qFatal("the editor did not open");
    const double editor = keystrokes(body);
    const QFont editorFont = body->font();
    window.hide();

    const double plain = bareKeystrokes(note.body, std::nullopt);
    std::printf("keystroke, %d characters: NoteEditorScreen %8.2f ms   bare QPlainTextEdit %8.2f ms   %5.1fx\n",
        editorNoteLength, editor, plain, editor / plain);
    // The editor's face costs more to shape than the default one: the bare field in that face
    // tells what the page adds from what the face does.
    const double sameFace = bareKeystrokes(note.body, editorFont);
    std::printf("keystroke, %d characters: NoteEditorScreen %8.2f ms   bare, editor's font  %8.2f ms   %5.1fx\n",
        editorNoteLength, editor, sameFace, editor / sameFace);

    QWidget deskWindow;
    deskWindow.resize(1000, 800);
    auto *desk = new DesktopNoteEditor(
        notes, note.id, std::nullopt, [] {}, [](const QString &) {}, &deskWindow);
    desk->resize(deskWindow.size());
    deskWindow.show();
    auto *deskBody = desk->findChild<QPlainTextEdit *>(QStringLiteral("desk-note-body"));
    const double desktop = keystrokes(deskBody);
    const double deskFace = bareKeystrokes(note.body, deskBody->font());
    std::printf("keystroke, %d characters: DesktopNoteEditor %7.2f ms   bare, editor's font  %8.2f ms   %5.1fx\n",
        editorNoteLength, desktop, deskFace, desktop / deskFace);
    std::fflush(stdout);
}

} // namespace

int main(int argc, char **argv)
{
    BenchApp bench(argc, argv, std::nullopt);
    const QString account = AppPaths::dataDir() + QStringLiteral("/notes/accounts/") + accountDirName(homeAccount);
    writeHomeNotes(account + QStringLiteral("/notes"));

    NotesService notes;
    runUntilDone(notes.openAccount(homeAccount));
    importHomeFiles(notes);
    if (notes.entries({.allFolders = true}).size() != homeNoteCount + homeFileCount)
        qFatal("the vault holds %d entries", int(notes.entries({.allFolders = true}).size()));
    std::printf(
        "notes home: %d notes, %d files, 400 x 860, median of %d runs\n", homeNoteCount, homeFileCount, homeRuns);
    {
        // Installed after the store opened: the search debounce and the editor's timers follow it.
        ManualClock clock(Clock::now());
        homeFigures(notes, clock);
        editorFigures(notes, clock);
    }
    runUntilDone(notes.close());
    return 0;
}
