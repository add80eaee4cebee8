/*
 * Checks what an open vault answers to listing, filtering, sorting, searching and counting. Notes
 * are saved one second apart on the test clock, or written straight to disk with chosen times, so
 * the expected orders are exact. The same notes are then queried in several ways, which shows
 * where archived, trashed and nested notes count and where they do not. Search is tried again
 * after edits and after reloads with and without the index.
 */
#include "notes_service_fixture.h"

#include <algorithm>
#include <QFile>

namespace {

class NotesQueriesTest : public NotesServiceTest
{
protected:
    void SetUp() override
    {
        // The fixture's own setup has to run first, since open() works on the store it prepares.
        NotesServiceTest::SetUp();
        open();
    }

    static QStringList titles(const QList<VaultEntry> &entries)
    {
        QStringList out;
        for (const VaultEntry &entry : entries)
            out.append(entry.isNote() ? entry.note().title : entry.file().displayName);
        return out;
    }

    // Saves a draft after the change is applied and returns the store's copy, not the draft. The
    // clock moves on after the save, so the next note is 1000 ms younger and sorting by time has
    // no ties.
    Note savedWith(const QString &title, const std::function<void(Note &)> &change)
    {
        Note note = notes->newDraft({.title = title});
        change(note);
        awaitOk(notes->saveNote(note));
        clock->advance(1000);
        return *notes->noteById(note.id);
    }
};

TEST_F(NotesQueriesTest, EntriesFilterAndSortWithPinnedFirst)
{
    const Note text = savedWith(QStringLiteral("b text"), [](Note &) {});
    const Note list = savedWith(QStringLiteral("a list"), [](Note &n) { n.kind = NoteKind::checklist; });
    const Note session = savedWith(QStringLiteral("c session"), [](Note &n) {
        n.session = NoteSessionLink{QStringLiteral("s1"), 0, 25, std::nullopt};
    });
    const Note parked = savedWith(QStringLiteral("d parked"), [](Note &n) { n.origin = NoteOrigin::distraction; });
    const Note archived = savedWith(QStringLiteral("archived"), [](Note &n) { n.archived = true; });
    awaitOk(notes->setPinned({text.id}, true));

    // The pinned note is the oldest and still comes first; the others follow newest first. The
    // archived note is left out.
    EXPECT_EQ(titles(notes->entries()),
        (QStringList{QStringLiteral("b text"), QStringLiteral("d parked"), QStringLiteral("c session"),
            QStringLiteral("a list")}));
    // These three are the text, the session note and the parked note: the filter leaves out the
    // checklist but not notes that have a special origin.
    EXPECT_EQ(titles(notes->entries({.filter = NotesFilter::notes})).size(), 3);
    EXPECT_EQ(titles(notes->entries({.filter = NotesFilter::checklists})), QStringList{QStringLiteral("a list")});
    EXPECT_EQ(titles(notes->entries({.filter = NotesFilter::fromSessions})), QStringList{QStringLiteral("c session")});
    EXPECT_EQ(titles(notes->entries({.filter = NotesFilter::parked})), QStringList{QStringLiteral("d parked")});
    EXPECT_TRUE(notes->entries({.filter = NotesFilter::files}).isEmpty());

    awaitOk(notes->updateSettings({NotesViewMode::grid, NotesSort::title}));
    // Pinning outranks the title too: "b text" stands before "a list".
    EXPECT_EQ(titles(notes->entries()),
        (QStringList{QStringLiteral("b text"), QStringLiteral("a list"), QStringLiteral("c session"),
            QStringLiteral("d parked")}));
    awaitOk(notes->updateSettings({NotesViewMode::grid, NotesSort::created}));
    // The checklist is the second oldest note, yet it comes last because the oldest one is pinned
    // to the top.
    EXPECT_EQ(titles(notes->entries()).last(), u"a list");

    EXPECT_EQ(notes->archived(), QList<Note>{archived});
    EXPECT_EQ(notes->totalCount(), 4);
    EXPECT_EQ(notes->notesForSession(QStringLiteral("s1")), QList<Note>{session});
}

TEST_F(NotesQueriesTest, TitleSortOrdersAMixedVault)
{
    QStringList expected;
    // The numbers are saved out of order, so an order by time would not pass. Padding to two
    // digits makes the text order match the number order: t02 comes before t10, while t2 would
    // come after it.
    for (const int key : {7, 2, 11, 0, 5, 9, 1, 10, 3, 8, 6, 4})
        expected.append(savedWith(QStringLiteral("t%1").arg(key, 2, 10, QLatin1Char('0')), [](Note &) {}).title);
    awaitOk(notes->updateSettings({NotesViewMode::list, NotesSort::title}));
    std::sort(expected.begin(), expected.end());
    EXPECT_EQ(titles(notes->entries()), expected);
}

TEST_F(NotesQueriesTest, SearchMatchesEveryTermAcrossFieldsAndArchivedNotes)
{
    const Note both
        = savedWith(QStringLiteral("Physics homework"), [](Note &n) { n.body = QStringLiteral("Chapter 3"); });
    savedWith(QStringLiteral("Physics only"), [](Note &) {});
    const Note archived = savedWith(QStringLiteral("old chapter"), [](Note &n) {
        n.archived = true;
        n.sourceApp = QStringLiteral("PhysicsApp");
    });
    const Note trashed = savedWith(QStringLiteral("physics chapter trashed"), [](Note &) {});
    awaitOk(notes->trash({trashed.id}));

    // Case and extra spaces do not matter, but both terms must be found. They may sit in different
    // fields: title and body in one note, title and source app in the archived one, which is newer
    // and so comes first. "Physics only" lacks a term, and the trashed note has both but is left
    // out.
    EXPECT_EQ(titles(notes->search(QStringLiteral("  PHYSICS   chapter "))),
        (QStringList{QStringLiteral("old chapter"), QStringLiteral("Physics homework")}));
    EXPECT_TRUE(notes->search(QStringLiteral(" \t ")).isEmpty());
    // A term has to be found in one piece: "homework" from the title and "3" from the body do not
    // add up to a match.
    EXPECT_TRUE(notes->search(QStringLiteral("homework3")).isEmpty());
    // The listing holds the two plain notes; the archived one is found by search but not listed
    // here.
    EXPECT_EQ(notes->entries().size(), 2);
}

// Each note's search text is prepared once, when it is stored or loaded: it must follow every
// change and come back the same from the index and from the note files.
TEST_F(NotesQueriesTest, SearchFollowsEditsAndReloads)
{
    Note note = savedWith(QStringLiteral("Alpha"), [](Note &) {});
    note.title = QStringLiteral("Beta");
    awaitOk(notes->saveNote(note));
    EXPECT_TRUE(notes->search(QStringLiteral("alpha")).isEmpty());
    EXPECT_EQ(titles(notes->search(QStringLiteral("BETA"))), QStringList{QStringLiteral("Beta")});
    const auto copy = awaitOk(notes->duplicate(note.id));
    ASSERT_TRUE(copy);
    // The original and its duplicate both match, so the copy got search text of its own.
    EXPECT_EQ(notes->search(QStringLiteral("beta")).size(), 2);

    for (const bool withIndex : {true, false}) {
        awaitOk(notes->close());
        // The first round loads with the index present. The second removes it between close and
        // open, so the notes have to come from their files.
        if (!withIndex)
            QFile::remove(accountDir() + QStringLiteral("/index.json"));
        open();
        EXPECT_EQ(notes->search(QStringLiteral("beta")).size(), 2) << withIndex;
        EXPECT_TRUE(notes->search(QStringLiteral("alpha")).isEmpty()) << withIndex;
    }
}

// A vault large enough for several threads to match a part of it each: the search must pick
// exactly the notes that hold every term, wherever they stand, newest first.
TEST_F(NotesQueriesTest, SearchOfALargeVaultPicksAcrossParts)
{
    // The files are written while the store is closed, so the next open has to find them all on
    // disk.
    awaitOk(notes->close());
    QStringList expected;
    for (int i = 0; i < 900; ++i) {
        Note note;
        note.id = QStringLiteral("note_%1").arg(i, 4, 10, QLatin1Char('0'));
        // Every third note has "Physics" and every fifth has "chapter", so both terms meet at
        // multiples of 15: 0, 15, up to 885, which makes 60 of 900. Note 3 has just the first term
        // and note 5 just the second.
        note.title = i % 3 == 0 ? QStringLiteral("Physics") : QStringLiteral("Maths");
        note.body = i % 5 == 0 ? QStringLiteral("chapter %1").arg(i) : QStringLiteral("draft");
        note.createdAt = note.updatedAt = 1'000 + i;
        notes_files::write(notePath(note.id), QByteArray::fromStdString(note.toJson().dump()));
        // Later notes have later times, so prepending builds the list newest first, from note_0885
        // down to note_0000.
        if (i % 15 == 0)
            expected.prepend(note.id);
    }
    open();
    QStringList ids;
    for (const VaultEntry &entry : notes->search(QStringLiteral("chapter physics")))
        ids.append(entry.id());
    EXPECT_EQ(ids, expected);
}

TEST_F(NotesQueriesTest, FolderScopes)
{
    const NoteFolder top = folder(QStringLiteral("Top"));
    const NoteFolder sub = folder(QStringLiteral("Sub"), top.id);
    saved(QStringLiteral("in top"), {}, top.id);
    const Note deep = saved(QStringLiteral("in sub"), {}, sub.id);
    saved(QStringLiteral("at top level"));
    const Note archivedNote = saved(QStringLiteral("in sub archived"), {}, sub.id);
    awaitOk(notes->setArchived({archivedNote.id}, true));

    // A folder's listing holds what lies directly in it, not what is in its subfolders; without a
    // folder, just the top level is listed.
    EXPECT_EQ(titles(notes->entries({.folderId = top.id})), QStringList{QStringLiteral("in top")});
    EXPECT_EQ(titles(notes->entries()), QStringList{QStringLiteral("at top level")});
    EXPECT_EQ(notes->entries({.allFolders = true}).size(), 3);
    // Search goes down into subfolders and includes archived notes: "in top", "in sub" and "in sub
    // archived". From the subfolder, the last two remain.
    EXPECT_EQ(titles(notes->search(QStringLiteral("in"), top.id)).size(), 3);
    EXPECT_EQ(titles(notes->search(QStringLiteral("in"), sub.id)).size(), 2);
    // The count also covers subfolders but leaves out archived notes, so it is one from each
    // folder. Trashing the deep note takes one off the parent's count.
    EXPECT_EQ(notes->itemCount(top.id), 2);
    EXPECT_EQ(notes->itemCount(sub.id), 1);
    awaitOk(notes->trash({deep.id}));
    EXPECT_EQ(notes->itemCount(top.id), 1);
}

TEST_F(NotesQueriesTest, SettingsChangeInAnyStateAndUsedBytesSumsTheFolder)
{
    saved(QStringLiteral("note"));
    // Pending writes have to be on disk first, or the folder could grow between the two
    // measurements.
    awaitOk(notes->flush());
    EXPECT_EQ(awaitOk(notes->usedBytes()), NotesFileSystem::treeSize(accountDir()));
    EXPECT_GT(awaitOk(notes->usedBytes()), 0);
    awaitOk(notes->close());
    awaitOk(notes->updateSettings({NotesViewMode::list, NotesSort::title}));
    EXPECT_EQ(notes->settings().viewMode, NotesViewMode::list);
    open();
    // Settings changed while closed apply in memory, but the open replaces them with those of the
    // account, which has none saved and so gets the defaults.
    EXPECT_EQ(notes->settings(), NotesSettings{});
}

} // namespace
