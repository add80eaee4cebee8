/*
 * Edits notes through the service and compares each result in memory with the JSON in the
 * account's folder. Stamps are checked exactly against the fixture's clock, which the tests
 * advance to tell one change from the next. The counter from changes() shows whether an edit was
 * announced, so a call that should do nothing must leave it alone. A note's file can be read as
 * soon as its task ends, while index and folder syncs are checked after a flush.
 */
#include "services/notes/notes_argument_error.h"

#include "notes_service_fixture.h"

#include <atomic>

namespace {

class NotesEditingTest : public NotesServiceTest
{
protected:
    void SetUp() override
    {
        NotesServiceTest::SetUp();
        open();
    }
};

TEST_F(NotesEditingTest, DraftsAreNotStoredUntilSaved)
{
    const NoteFolder work = folder(QStringLiteral("Work"));
    const Note list = notes->newDraft({.kind = NoteKind::checklist, .folderId = work.id});
    EXPECT_EQ(list.items.size(), 1);
    EXPECT_EQ(list.folderId, work.id);
    EXPECT_EQ(list.createdAt, clock->nowMs());
    // A folder id that is not known is dropped from the draft, not kept or refused.
    EXPECT_FALSE(notes->newDraft({.folderId = QStringLiteral("fold_unknown")}).folderId);
    EXPECT_FALSE(notes->noteById(list.id));

    // The draft's single item is blank, so the list counts as empty: saving it succeeds but stores
    // nothing and announces nothing.
    const int before = changes();
    awaitOk(notes->saveNote(list));
    EXPECT_EQ(changes(), before);
    EXPECT_FALSE(notes_files::exists(notePath(list.id)));
}

TEST_F(NotesEditingTest, SavingWritesChangesOnlyAndStampsThem)
{
    Note note = saved(QStringLiteral("Title"), QStringLiteral("Body"));
    EXPECT_EQ(noteOnDisk(note.id)["title"], "Title");
    const qint64 firstStamp = note.updatedAt;

    clock->advance(60'000);
    // Taken in microseconds, so that even a quick rewrite of the file would show.
    const qint64 fileTime = NotesFileSystem::status(notePath(note.id)).mtimeUs;
    Note same = note;
    // A new stamp or origin alone is no change: the stored stamp stays and the file is not written
    // again.
    same.updatedAt = 1;
    same.origin = NoteOrigin::reflection;
    awaitOk(notes->saveNote(same));
    EXPECT_EQ(notes->noteById(note.id)->updatedAt, firstStamp);
    EXPECT_EQ(NotesFileSystem::status(notePath(note.id)).mtimeUs, fileTime);

    // Once stored, a note may be saved empty; only discardIfEmpty removes it. The save sets the
    // stamp from the clock, whatever stamp the caller's copy carries.
    note.title.clear();
    note.body = QStringLiteral("  ");
    awaitOk(notes->saveNote(note));
    EXPECT_EQ(notes->noteById(note.id)->updatedAt, firstStamp + 60'000);
    EXPECT_EQ(noteOnDisk(note.id)["title"], "");

    // The session link counts as content: adding it is enough to have the file written.
    note.session = NoteSessionLink{QStringLiteral("s1"), 1, 25, std::nullopt};
    awaitOk(notes->saveNote(note));
    EXPECT_EQ(noteOnDisk(note.id)["session"]["sessionId"], "s1");
}

TEST_F(NotesEditingTest, LengthLimits)
{
    // The note is saved with body and list both exactly at their limits. Each pass below then goes
    // over one of them by a single character or item, so each limit is seen to act alone.
    Note note = notes->newDraft({.kind = NoteKind::checklist});
    note.body = QString(NotesService::maxBodyLength, u'a');
    note.items.clear();
    for (int i = 0; i < NotesService::maxChecklistItems; ++i)
        note.items.append(ChecklistItem::create(QStringLiteral("i")));
    awaitOk(notes->saveNote(note));
    EXPECT_TRUE(notes->noteById(note.id));

    for (const bool longerBody : {true, false}) {
        Note tooLong = note;
        // The new title would show if a refused save had still changed the stored note.
        tooLong.title = QStringLiteral("changed");
        if (longerBody)
            tooLong.body.append(u'a');
        else
            tooLong.items.append(ChecklistItem::create());
        const auto error = awaitThrows<NotesArgumentError>(notes->saveNote(tooLong));
        ASSERT_TRUE(error);
        EXPECT_STREQ(error->what(), "This note is too long to save.");
        EXPECT_EQ(notes->noteById(note.id)->title, note.title);
    }
}

TEST_F(NotesEditingTest, TrashRestoreAndMoveFollowTheFolders)
{
    const NoteFolder work = folder(QStringLiteral("Work"));
    const NoteFolder gone = folder(QStringLiteral("Gone"));
    const Note a = saved(QStringLiteral("a"), {}, work.id);
    const Note b = saved(QStringLiteral("b"), {}, gone.id);

    clock->advance(1000);
    awaitOk(notes->trash({a.id, b.id}));
    EXPECT_EQ(notes->noteById(a.id)->trashedAt, clock->nowMs());
    EXPECT_EQ(notes->noteById(a.id)->updatedAt, clock->nowMs());
    EXPECT_EQ(noteOnDisk(a.id)["trashedAt"], clock->nowMs());

    // The notes' folders go in two ways while the notes are in the trash: Work is trashed, Gone is
    // deleted. Restoring brings both notes back without a folder.
    awaitOk(notes->trashFolder(work.id));
    awaitOk(notes->deleteFolderForever(gone.id));
    clock->advance(1000);
    awaitOk(notes->restore({a.id, b.id}));
    EXPECT_FALSE(notes->noteById(a.id)->folderId);
    EXPECT_FALSE(notes->noteById(b.id)->folderId);
    EXPECT_FALSE(notes->noteById(a.id)->trashedAt);
    EXPECT_EQ(notes->noteById(a.id)->updatedAt, clock->nowMs());

    const NoteFolder live = folder(QStringLiteral("Live"));
    awaitOk(notes->move({a.id}, live.id));
    EXPECT_EQ(notes->noteById(a.id)->folderId, live.id);
    // A trashed folder is no target for a move either: the note leaves Live and ends up without a
    // folder. The key is then left out of the JSON, not written as null.
    awaitOk(notes->move({a.id}, work.id));
    EXPECT_FALSE(notes->noteById(a.id)->folderId);
    EXPECT_FALSE(noteOnDisk(a.id).contains("folderId"));
}

TEST_F(NotesEditingTest, DuplicateMakesAFreshCopy)
{
    Note source = notes->newDraft({.title = QStringLiteral("Shop"), .kind = NoteKind::checklist});
    source.items = {ChecklistItem{QStringLiteral("item_1"), QStringLiteral("milk"), true, 5}};
    source.colorKey = QStringLiteral("teal");
    source.origin = NoteOrigin::distraction;
    awaitOk(notes->saveNote(source));
    awaitOk(notes->setPinned({source.id}, true));

    // The copy keeps colour, items and the time an item was checked. The ids of note and items are
    // new, the pin is gone and the origin becomes manual, although the source was a pinned
    // distraction.
    const auto copy = awaitOk(notes->duplicate(source.id));
    ASSERT_TRUE(copy);
    EXPECT_NE(copy->id, source.id);
    EXPECT_EQ(copy->title, u"Shop (copy)");
    EXPECT_EQ(copy->colorKey, u"teal");
    EXPECT_FALSE(copy->pinned);
    EXPECT_EQ(copy->origin, NoteOrigin::manual);
    ASSERT_EQ(copy->items.size(), 1);
    EXPECT_NE(copy->items[0].id, u"item_1");
    EXPECT_EQ(copy->items[0].checkedAt, 5);
    EXPECT_TRUE(notes_files::exists(notePath(copy->id)));

    const Note untitled = saved(QString(), QStringLiteral("body"));
    // An empty title stays empty, without the copy suffix. An unknown id gives no note and no
    // error.
    EXPECT_EQ(awaitOk(notes->duplicate(untitled.id))->title, u"");
    EXPECT_FALSE(awaitOk(notes->duplicate(QStringLiteral("note_unknown"))));
}

TEST_F(NotesEditingTest, ColourPinAndArchive)
{
    const Note note = saved(QStringLiteral("n"));
    // Colour keys are matched by case: "Purple" is unknown and is stored as default, with no
    // error.
    awaitOk(notes->setColor({note.id}, QStringLiteral("Purple")));
    EXPECT_EQ(notes->noteById(note.id)->colorKey, u"default");
    awaitOk(notes->setColor({note.id}, QStringLiteral("purple")));
    awaitOk(notes->setArchived({note.id}, true));
    awaitOk(notes->setPinned({note.id}, true));
    const Json disk = noteOnDisk(note.id);
    EXPECT_EQ(disk["colorKey"], "purple");
    EXPECT_EQ(disk["archived"], true);
    EXPECT_EQ(disk["pinned"], true);
}

TEST_F(NotesEditingTest, ChangeOfSeveralNotesSyncsTheirFolderOnce)
{
    const QStringList ids{saved(QStringLiteral("a")).id, saved(QStringLiteral("b")).id, saved(QStringLiteral("c")).id};
    // Ends the syncs of the three saves, so that only those of the change below are counted.
    awaitOk(notes->flush());
    // Atomic because folder syncs run off the event loop. The path check leaves out the account
    // folder, where the index is written.
    std::atomic<int> notesSyncs = 0;
    NotesFileSystem::setFaultForTests([&](NotesFileSystem::Operation operation, const QString &path) {
        notesSyncs += operation == NotesFileSystem::Operation::syncDir && path.endsWith(u"/notes") ? 1 : 0;
        return 0;
    });
    awaitOk(notes->setPinned(ids, true));
    awaitOk(notes->flush());
    EXPECT_EQ(notesSyncs, 1);
    for (const QString &id : ids)
        EXPECT_EQ(noteOnDisk(id)["pinned"], true);
}

TEST_F(NotesEditingTest, DeleteForeverRemovesFilesAndIgnoresUnknownIds)
{
    const Note note = saved(QStringLiteral("n"));
    // Has the index written now, so that its time can be compared. After the clock moves on, an
    // index written again would carry a later one.
    awaitOk(notes->flush());
    const QString index = accountDir() + QStringLiteral("/index.json");
    const qint64 indexedAt = notes_files::readJson(index)["generatedAt"].get<qint64>();
    clock->advance(5000);
    const int before = changes();
    // Ids that match nothing are neither announced nor a reason to write the index.
    awaitOk(notes->deleteForever({QStringLiteral("note_none"), QStringLiteral("file_none")}));
    EXPECT_EQ(changes(), before);
    awaitOk(notes->flush());
    EXPECT_EQ(notes_files::readJson(index)["generatedAt"], indexedAt);

    awaitOk(notes->deleteForever({note.id}));
    EXPECT_EQ(changes(), before + 1);
    EXPECT_FALSE(notes->noteById(note.id));
    EXPECT_FALSE(notes_files::exists(notePath(note.id)));
    // The note is already gone, so this does nothing, just like the call for the never stored
    // draft at the end.
    awaitOk(notes->discardIfEmpty(note.id));

    const Note empty = notes->newDraft();
    Note stored = saved(QStringLiteral("x"));
    stored.title.clear();
    // Saving the emptied note keeps it stored; the discard after it is what removes it.
    awaitOk(notes->saveNote(stored));
    awaitOk(notes->discardIfEmpty(stored.id));
    EXPECT_FALSE(notes->noteById(stored.id));
    awaitOk(notes->discardIfEmpty(empty.id));
}

} // namespace
