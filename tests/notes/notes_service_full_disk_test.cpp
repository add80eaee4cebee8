/*
 * Tests what the notes service does when writes fail for lack of space. The tests make writes
 * fail, in general or for one id or file name, change something, and check that the error is
 * reported while files that could not be written keep their old state. Then writes work again, and
 * a later save, flush or reopen must bring the disk up to date with the change held in memory.
 */
#include "services/notes/notes_storage_full_exception.h"

#include "notes_service_fixture.h"

#include <cerrno>

namespace {

class NotesFullDiskTest : public NotesServiceTest
{
protected:
    void SetUp() override
    {
        NotesServiceTest::SetUp();
        open();
    }
};

TEST_F(NotesFullDiskTest, FailedSaveKeepsTheOldFileAndALaterSaveOfTheSameContentWritesIt)
{
    // A full disk and an exceeded quota must lead to the same exception.
    for (const int code : {ENOSPC, EDQUOT}) {
        Note note = saved(QStringLiteral("first"));
        note.title = QStringLiteral("second");
        failWrites(code);
        const auto error = awaitThrows<NotesStorageFullException>(notes->saveNote(note));
        ASSERT_TRUE(error);
        EXPECT_EQ(error->target(), note.id);
        EXPECT_EQ(QString::fromStdString(error->what()), QStringLiteral("Not enough storage to save ") + note.id);
        EXPECT_TRUE(notes->storageFull());
        EXPECT_EQ(notes->noteById(note.id)->title, u"second");
        EXPECT_EQ(noteOnDisk(note.id)["title"], "first");
        EXPECT_FALSE(notes_files::exists(notePath(note.id) + QStringLiteral(".tmp")));

        stopFailing();
        // Memory already holds this title, so a save that skipped unchanged content would leave
        // "first" on disk. The successful write also clears storageFull().
        awaitOk(notes->saveNote(note));
        EXPECT_FALSE(notes->storageFull());
        EXPECT_EQ(noteOnDisk(note.id)["title"], "second");
    }
}

TEST_F(NotesFullDiskTest, FlushAndCloseWriteWhatFailedAndNeverFail)
{
    Note a = saved(QStringLiteral("a"));
    Note b = saved(QStringLiteral("b"));
    const Note c = saved(QStringLiteral("c"));
    failWrites(ENOSPC);
    a.title = QStringLiteral("a2");
    b.title = QStringLiteral("b2");
    EXPECT_TRUE(awaitFailure(notes->saveNote(a)));
    EXPECT_TRUE(awaitFailure(notes->saveNote(b)));
    // flush() succeeds although writes still fail: it logs the failure and keeps the changes for a
    // later try.
    awaitOk(notes->flush());
    EXPECT_TRUE(loggedStartingWith(QStringLiteral("[NotesService] flush failed: ")));
    EXPECT_EQ(noteOnDisk(a.id)["title"], "a");

    stopFailing();
    // b still has an unsaved change when it is deleted. The next flush must not write it, or the
    // file would come back.
    awaitOk(notes->deleteForever({b.id}));
    awaitOk(notes->flush());
    EXPECT_EQ(noteOnDisk(a.id)["title"], "a2");
    EXPECT_FALSE(notes_files::exists(notePath(b.id)));

    failWrites(ENOSPC, c.id);
    Note c2 = c;
    c2.body = QStringLiteral("more");
    EXPECT_TRUE(awaitFailure(notes->saveNote(c2)));
    stopFailing();
    // No flush comes before the reopen, so the new body can be read back because closing wrote it.
    reopen();
    EXPECT_EQ(notes->noteById(c.id)->body, u"more");
    EXPECT_EQ(notes->noteById(a.id)->title, u"a2");
    EXPECT_FALSE(notes->noteById(b.id));
}

TEST_F(NotesFullDiskTest, SeveralItemsAreAllAttemptedAndTheFirstErrorReported)
{
    const Note a = saved(QStringLiteral("a"));
    const Note b = saved(QStringLiteral("b"));
    const Note c = saved(QStringLiteral("c"));
    failWrites(ENOSPC, b.id);
    // b fails between two notes that can be written, which shows that the service goes on to c
    // before it reports the error.
    const auto error = awaitThrows<NotesStorageFullException>(notes->trash({a.id, b.id, c.id}));
    ASSERT_TRUE(error);
    EXPECT_EQ(error->target(), b.id);
    EXPECT_TRUE(noteOnDisk(a.id).contains("trashedAt"));
    EXPECT_FALSE(noteOnDisk(b.id).contains("trashedAt"));
    EXPECT_TRUE(noteOnDisk(c.id).contains("trashedAt"));
    stopFailing();
    awaitOk(notes->flush());
    EXPECT_TRUE(noteOnDisk(b.id).contains("trashedAt"));
}

TEST_F(NotesFullDiskTest, FolderTrashWritesEverythingItCanAndTheRestLater)
{
    const NoteFolder f = folder(QStringLiteral("F"));
    const Note inside = saved(QStringLiteral("inside"), {}, f.id);
    failWrites(ENOSPC, QStringLiteral("folders.json"));
    EXPECT_TRUE(awaitFailure(notes->trashFolder(f.id)));
    EXPECT_TRUE(noteOnDisk(inside.id).contains("trashedAt"));
    // False even though folders.json has just failed, so this flag does not tell whether something
    // is still unsaved. The flush below still has the folder to write.
    EXPECT_FALSE(notes->storageFull());
    stopFailing();
    awaitOk(notes->flush());
    reopen();
    EXPECT_TRUE(notes->folderById(f.id)->trashedAt);
    EXPECT_EQ(notes->trashEntries().size(), 1);
}

TEST_F(NotesFullDiskTest, ImportReportsThePhoneWordingAndLosesNothing)
{
    const Note note = saved(QStringLiteral("kept"));
    const QString staged = *notes->stagingDir() + QStringLiteral("/big.bin");
    notes_files::write(staged, "bytes");
    // The failure hits the meta.json record of the imported file. The import call itself still
    // succeeds and gives the reason under the file's name.
    failWrites(ENOSPC, QStringLiteral("/meta.json"));
    const ImportResult result
        = awaitOk(notes->importFiles({IncomingFile{staged, QStringLiteral("big.bin"), std::nullopt}}, std::nullopt,
            [](const VaultFile &, const IncomingFile &) -> QCoro::Task<DuplicateChoice> {
                co_return DuplicateChoice::skip;
            }));
    EXPECT_EQ(result.failed.value(QStringLiteral("big.bin")), u"Not enough storage on the phone");
    EXPECT_TRUE(notes->storageFull());
    EXPECT_TRUE(loggedStartingWith(QStringLiteral("[NotesService] import big.bin failed: ")));
    stopFailing();
    reopen();
    EXPECT_TRUE(notes->noteById(note.id));
}

} // namespace
