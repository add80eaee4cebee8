/*
 * Runs a NotesRepository on a real folder and checks both what its tasks report and which files
 * they leave. Tests that need several jobs in the queue start them all before awaiting the first,
 * as the order of the calls decides what lands. A function given to NotesFileSystem sees
 * operations with their paths and returns an errno to make one fail or zero to let it go on; the
 * tests also use it to record operations or hold them up. Folder syncs and index writes may still
 * be pending when a note's task ends, so flush comes before checks on them.
 */
#include "services/notes/notes_file_error.h"
#include "services/notes/notes_file_system.h"
#include "services/notes/notes_repository.h"
#include "services/notes/notes_staged_file_error.h"
#include "services/notes/notes_storage_full_exception.h"
#include "services/notes/notes_thread_pools.h"

#include "notes_await.h"
#include "notes_files.h"
#include "test_environment.h"

#include <cerrno>
#include <QCoreApplication>
#include <QFile>
#include <QSemaphore>
#include <QThreadPool>
#include <unistd.h>

namespace {

class NotesRepositoryTest : public TestEnvironment
{
protected:
    void SetUp() override
    {
        // The base comes first here and last in TearDown, since the paths below are built on its
        // data folder.
        TestEnvironment::SetUp();
        root = dataDir() + QStringLiteral("/notes/accounts/acc");
        repo = std::make_shared<NotesRepository>(root);
    }
    void TearDown() override
    {
        repo.reset();
        // Folder syncs still running call the fault seam.
        NotesThreadPools::jobs().waitForDone();
        // The function is set on NotesFileSystem as a whole, not on repo, so one left in place
        // would act in the next test too. It is taken out only after the pool has no job left that
        // could call it.
        NotesFileSystem::setFaultForTests({});
        TestEnvironment::TearDown();
    }

    static Note note(const QString &id, const QString &title)
    {
        Note n;
        n.id = id;
        n.title = title;
        return n;
    }

    // The name may contain a folder: sub/deep.txt gives a file that lies below the staging folder
    // but not directly in it.
    QString staged(const QString &name, const QByteArray &bytes)
    {
        const QString path = repo->stagingDir() + u'/' + name;
        notes_files::write(path, bytes);
        return path;
    }

    QString root;
    std::shared_ptr<NotesRepository> repo;
};

TEST_F(NotesRepositoryTest, WritesLandInCallOrderAndReportTheFileTime)
{
    // All three jobs are started before the first await, so both writes of n1 are under way
    // together and only their call order can make "two" the final title. n2 was never written:
    // deleting a missing note is a success.
    auto first = repo->writeNote(note(QStringLiteral("n1"), QStringLiteral("one")));
    auto second = repo->writeNote(note(QStringLiteral("n1"), QStringLiteral("two")));
    auto gone = repo->deleteNote(QStringLiteral("n2"));
    const auto t1 = awaitOk(std::move(first));
    const auto t2 = awaitOk(std::move(second));
    awaitOk(std::move(gone));
    const QString path = repo->notesDir() + QStringLiteral("/n1.json");
    EXPECT_EQ(notes_files::readJson(path)["title"], "two");
    ASSERT_TRUE(t2);
    // Times are in milliseconds, so two quick writes may share one; the second must only not be
    // earlier.
    EXPECT_LE(*t1, *t2);
    EXPECT_EQ(*t2, NotesFileSystem::status(path).mtimeMs());

    // If the removal overtook the write, n3.json would still be there at the end.
    auto write = repo->writeNote(note(QStringLiteral("n3"), QStringLiteral("x")));
    auto remove = repo->deleteNote(QStringLiteral("n3"));
    awaitOk(std::move(write));
    awaitOk(std::move(remove));
    EXPECT_FALSE(notes_files::exists(repo->notesDir() + QStringLiteral("/n3.json")));
}

// A note that cannot be written costs the others of its batch nothing, and the notes folder is
// synced once after the batch.
TEST_F(NotesRepositoryTest, BatchWritesEveryNoteAndSyncsTheFolderOnce)
{
    QStringList synced;
    // Writes to a path containing n2 fail as on a full disk. Folder syncs are only recorded, and
    // since they may run after the writes have ended, the list is read after a flush.
    NotesFileSystem::setFaultForTests([&](NotesFileSystem::Operation operation, const QString &path) {
        if (operation == NotesFileSystem::Operation::syncDir)
            synced.append(path);
        return operation == NotesFileSystem::Operation::write && path.contains(u"n2") ? ENOSPC : 0;
    });
    // Results keep the places of the notes given. Place 1 meets the full disk and place 2 has an
    // id that would lead out of the folder; both errors are carried in the results, and the task
    // itself does not throw. Places 0 and 3 succeed, and adding 1 to the place gives the file
    // names n1 and n4.
    const auto results = awaitOk(repo->writeNotes({note(QStringLiteral("n1"), QStringLiteral("one")),
        note(QStringLiteral("n2"), QStringLiteral("two")), note(QStringLiteral("../n3"), QStringLiteral("three")),
        note(QStringLiteral("n4"), QStringLiteral("four"))}));
    awaitOk(repo->flush());
    EXPECT_EQ(synced, QStringList{repo->notesDir()});
    ASSERT_EQ(results.size(), 4);
    for (const qsizetype written : {0, 3}) {
        const QString path = repo->notesDir() + QStringLiteral("/n%1.json").arg(written + 1);
        EXPECT_FALSE(results[written].error) << written;
        EXPECT_EQ(results[written].mtime, NotesFileSystem::status(path).mtimeMs()) << written;
    }
    EXPECT_THROW(std::rethrow_exception(results[1].error), NotesStorageFullException);
    EXPECT_THROW(std::rethrow_exception(results[2].error), NotesFileError);
    // The exact list also shows that the failed write of n2 left no file behind.
    EXPECT_EQ(notes_files::list(repo->notesDir()), (QStringList{QStringLiteral("n1.json"), QStringLiteral("n4.json")}));

    synced.clear();
    // A failed write still has its folder synced: n2 accounts for the first of the two syncs
    // expected below and n5 for the second. The flush between them keeps them from sharing one.
    EXPECT_TRUE(
        awaitThrows<NotesStorageFullException>(repo->writeNote(note(QStringLiteral("n2"), QStringLiteral("two")))));
    awaitOk(repo->flush());
    EXPECT_TRUE(awaitOk(repo->writeNote(note(QStringLiteral("n5"), QStringLiteral("five")))));
    awaitOk(repo->flush());
    EXPECT_EQ(synced, (QStringList{repo->notesDir(), repo->notesDir()}));
}

// Writes queued behind a job that waits (here the index, written in a worker) are one run: each
// folder they wrote is synced once, after the last of them.
TEST_F(NotesRepositoryTest, QueuedWritesSyncEachFolderOnceTheQueueRunsDry)
{
    // This first index write happens before recording starts, so any sync that comes with setting
    // up a new folder stays out of the list below.
    repo->scheduleIndexWrite([] { return NotesIndexContent{}; });
    awaitOk(repo->flush());
    QStringList synced;
    NotesFileSystem::setFaultForTests([&](NotesFileSystem::Operation operation, const QString &path) {
        if (operation == NotesFileSystem::Operation::syncDir)
            synced.append(path);
        return 0;
    });
    repo->scheduleIndexWrite([] { return NotesIndexContent{}; });
    // Starts the index write without awaiting it, so the four jobs below line up behind it and
    // form one run.
    auto index = repo->flush();
    auto first = repo->writeNote(note(QStringLiteral("n1"), QStringLiteral("one")));
    auto settings = repo->writeSettings({});
    auto second = repo->writeNote(note(QStringLiteral("n2"), QStringLiteral("two")));
    auto removal = repo->deleteNote(QStringLiteral("n1"));
    awaitOk(std::move(index));
    awaitOk(std::move(first));
    awaitOk(std::move(settings));
    awaitOk(std::move(second));
    awaitOk(std::move(removal));
    // The first root in the list is the index. Then notesDir comes once for two writes and a
    // removal, and root once more for the settings, in the order in which the run first touched
    // the two folders.
    awaitOk(repo->flush());
    // The index syncs its own folder as it is written.
    EXPECT_EQ(synced, (QStringList{root, repo->notesDir(), root}));
    EXPECT_EQ(notes_files::list(repo->notesDir()), QStringList{QStringLiteral("n2.json")});
}

// A write ends once its file holds the new content: the folder sync that makes it durable runs
// afterwards, off the event loop, and flush waits for it.
TEST_F(NotesRepositoryTest, WriteEndsBeforeItsFolderSyncAndFlushWaitsForIt)
{
    // Starts without permits, so a folder sync blocks its thread until the release below. If the
    // sync ran on the event loop, or the write waited for it, the first awaitOk would not come
    // back.
    QSemaphore syncMayRun;
    NotesFileSystem::setFaultForTests([&](NotesFileSystem::Operation operation, const QString &) {
        if (operation == NotesFileSystem::Operation::syncDir)
            syncMayRun.acquire();
        return 0;
    });
    EXPECT_TRUE(awaitOk(repo->writeNote(note(QStringLiteral("n1"), QStringLiteral("one")))));
    EXPECT_EQ(notes_files::readJson(repo->notesDir() + QStringLiteral("/n1.json"))["title"], "one");

    bool flushed = false;
    // The lambda is kept in a variable because its coroutine reaches the captures through the
    // lambda object, which must live until the coroutine has ended.
    auto flushing = [&]() -> QCoro::Task<void> {
        auto flush = repo->flush();
        co_await flush;
        flushed = true;
    };
    auto task = flushing();
    // Gives a flush that did not wait for the sync the chance to end, so that the check below can
    // catch it.
    QCoreApplication::processEvents();
    EXPECT_FALSE(flushed);
    // One permit lets one sync through, so the flush ends only if the write has caused no second
    // one.
    syncMayRun.release();
    EXPECT_TRUE(waitUntil([&] { return flushed; }));
}

TEST_F(NotesRepositoryTest, FolderListKeepsItsBackup)
{
    NoteFolder a;
    a.id = QStringLiteral("f1");
    awaitOk(repo->writeFolders({a}));
    NoteFolder b = a;
    b.name = QStringLiteral("Second");
    // The second write leaves the list it replaces in folders.json.bak: two folders in the file,
    // one in the backup.
    awaitOk(repo->writeFolders({a, b}));
    EXPECT_EQ(notes_files::readJson(root + QStringLiteral("/folders.json"))["folders"].size(), 2u);
    const Json backup = notes_files::readJson(root + QStringLiteral("/folders.json.bak"));
    EXPECT_EQ(backup["v"], 1);
    EXPECT_EQ(backup["folders"].size(), 1u);
}

TEST_F(NotesRepositoryTest, IndexWriteIsDebouncedAndBuiltAtWritingTime)
{
    int builds = 0;
    int state = 0;
    for (int i = 0; i < 5; ++i) {
        state = i;
        // The builder refers to state instead of copying it. Five requests lead to one build,
        // which runs at the flush and sees 42, not the 4 that was current at the last request.
        repo->scheduleIndexWrite([&] {
            ++builds;
            return NotesIndexContent{{note(QStringLiteral("n1"), QString::number(state))}, {}, 0};
        });
    }
    EXPECT_TRUE(repo->indexTimer().isActive());
    EXPECT_EQ(repo->indexTimer().interval(), 2000);
    EXPECT_EQ(builds, 0);
    state = 42;
    // Flush does not sit out the 2000 ms: it writes the waiting index at once and stops the timer.
    // The second flush finds nothing waiting, so the count of builds stays at 1.
    awaitOk(repo->flush());
    EXPECT_EQ(builds, 1);
    EXPECT_FALSE(repo->indexTimer().isActive());
    EXPECT_EQ(notes_files::readJson(root + QStringLiteral("/index.json"))["notes"][0]["title"], "42");
    awaitOk(repo->flush());
    EXPECT_EQ(builds, 1);
}

TEST_F(NotesRepositoryTest, IndexTimerWritesOnceWhenItFires)
{
    // An interval of one millisecond lets the timer itself start the write, without a flush to
    // bring it forward. The number of the build is stored as generatedAt, so the 1 in the file
    // belongs to the first and only build.
    auto quick = std::make_shared<NotesRepository>(root, std::chrono::milliseconds(1));
    int builds = 0;
    for (int i = 0; i < 3; ++i)
        quick->scheduleIndexWrite([&] { return NotesIndexContent{{}, {}, ++builds}; });
    ASSERT_TRUE(waitUntil([&] { return builds > 0 && !quick->indexTimer().isActive(); }));
    awaitOk(quick->flush()); // the document is written in a worker
    EXPECT_EQ(builds, 1);
    EXPECT_EQ(notes_files::readJson(root + QStringLiteral("/index.json"))["generatedAt"], 1);
}

TEST_F(NotesRepositoryTest, ClosedRepositoryTouchesNothing)
{
    repo->scheduleIndexWrite([] { return NotesIndexContent(); });
    // Drops the waiting index and closes the repository. From then on a write ends without an
    // error but reports no time, and a request for an index starts no timer.
    awaitOk(repo->cancelPending());
    EXPECT_FALSE(notes_files::exists(root + QStringLiteral("/index.json")));
    EXPECT_FALSE(awaitOk(repo->writeNote(note(QStringLiteral("n1"), QStringLiteral("x")))));
    repo->scheduleIndexWrite([] { return NotesIndexContent(); });
    EXPECT_FALSE(repo->indexTimer().isActive());
    EXPECT_FALSE(notes_files::exists(repo->notesDir()));

    auto other = std::make_shared<NotesRepository>(root);
    other->scheduleIndexWrite([] { return NotesIndexContent(); });
    // Unlike cancelPending, close first writes the waiting index. Later writes are ignored in the
    // same quiet way.
    awaitOk(other->close());
    EXPECT_TRUE(other->isClosed());
    EXPECT_TRUE(notes_files::exists(root + QStringLiteral("/index.json")));
    awaitOk(other->writeSettings(NotesSettings{}));
    EXPECT_FALSE(notes_files::exists(root + QStringLiteral("/settings.json")));
}

TEST_F(NotesRepositoryTest, UnsafeIdsAndNamesNeverBecomePaths)
{
    // The refusal arrives through the task, so callers meet it when they await and not at the
    // call.
    EXPECT_TRUE(awaitThrows<NotesFileError>(repo->writeNote(note(QStringLiteral("../x"), QStringLiteral("t")))));
    EXPECT_TRUE(awaitThrows<NotesFileError>(repo->deleteFile(QStringLiteral(".."))));
    EXPECT_FALSE(notes_files::exists(root + QStringLiteral("/notes/../x.json")));
    VaultFile file;
    file.id = QStringLiteral("file_1");
    // One field is bad at a time, so each refusal has a single cause: first the stored name, then,
    // after a good pair has given a path, the id.
    file.storedName = QStringLiteral("../../x");
    EXPECT_FALSE(repo->blobFor(file));
    file.storedName = QStringLiteral("a.pdf");
    EXPECT_EQ(repo->blobFor(file), root + QStringLiteral("/files/file_1/a.pdf"));
    file.id = QStringLiteral("../file_1");
    EXPECT_FALSE(repo->blobFor(file));
    EXPECT_TRUE(awaitThrows<NotesFileError>(repo->writeFileMeta(file)));
}

TEST_F(NotesRepositoryTest, PlaceBlobMovesAStagedFile)
{
    const QString source = staged(QStringLiteral("a.pdf"), "%PDF");
    awaitOk(repo->placeBlob(source, QStringLiteral("file_1"), QStringLiteral("a.pdf")));
    EXPECT_FALSE(notes_files::exists(source));
    EXPECT_EQ(notes_files::read(root + QStringLiteral("/files/file_1/a.pdf")), "%PDF");
    awaitOk(repo->deleteFile(QStringLiteral("file_1")));
    EXPECT_FALSE(notes_files::exists(root + QStringLiteral("/files/file_1")));
    // Deleting a file whose folder is already gone succeeds, so a removal can be repeated.
    awaitOk(repo->deleteFile(QStringLiteral("file_1")));
}

TEST_F(NotesRepositoryTest, PlaceBlobCopiesThroughPartialWhenRenameFails)
{
    const QString source = staged(QStringLiteral("a.bin"), QByteArray(5000, 'x'));
    QStringList written;
    NotesFileSystem::setFaultForTests([&](NotesFileSystem::Operation op, const QString &path) {
        if (op == NotesFileSystem::Operation::write)
            written.append(path);
        // EXDEV is what a rename between two file systems gives. Only the rename of the source
        // fails, since the copy needs a working rename to get from its .partial name to the final
        // one.
        return op == NotesFileSystem::Operation::rename && path == source ? EXDEV : 0;
    });
    awaitOk(repo->placeBlob(source, QStringLiteral("file_1"), QStringLiteral("a.bin")));
    const QString target = root + QStringLiteral("/files/file_1/a.bin");
    // The sole write goes to the .partial name, so the target appears under its own name only when
    // complete.
    EXPECT_EQ(written, QStringList{target + QStringLiteral(".partial")});
    EXPECT_EQ(notes_files::read(target).size(), 5000);
    EXPECT_FALSE(notes_files::exists(source));
    EXPECT_FALSE(notes_files::exists(target + QStringLiteral(".partial")));
}

TEST_F(NotesRepositoryTest, FullDiskDuringCopyLeavesNoPartialAndKeepsTheSource)
{
    const QString source = staged(QStringLiteral("a.bin"), "bytes");
    // The failed rename forces the copy, and the copy then meets the full disk.
    NotesFileSystem::setFaultForTests([&](NotesFileSystem::Operation op, const QString &path) {
        if (op == NotesFileSystem::Operation::rename)
            return path == source ? EXDEV : 0;
        return op == NotesFileSystem::Operation::write ? ENOSPC : 0;
    });
    const auto error = awaitThrows<NotesStorageFullException>(
        repo->placeBlob(source, QStringLiteral("file_1"), QStringLiteral("a.bin")));
    ASSERT_TRUE(error);
    const QString target = root + QStringLiteral("/files/file_1/a.bin");
    // The error names the final target, not the .partial file the write failed on. The source has
    // to survive, as it is the only whole copy left.
    EXPECT_EQ(error->target(), target);
    EXPECT_FALSE(notes_files::exists(target + QStringLiteral(".partial")));
    EXPECT_FALSE(notes_files::exists(target));
    EXPECT_EQ(notes_files::read(source), "bytes");
}

TEST_F(NotesRepositoryTest, PlaceBlobTakesOnlyRegularFilesDirectlyInStaging)
{
    const QString outside = dataDir() + QStringLiteral("/outside.txt");
    notes_files::write(outside, "outside");
    const QString nested = staged(QStringLiteral("sub/deep.txt"), "deep");
    const QString link = repo->stagingDir() + QStringLiteral("/link.txt");
    // Asserted because without the link its case would be refused merely as a missing file and
    // prove nothing about links.
    ASSERT_EQ(::symlink(QFile::encodeName(outside).constData(), QFile::encodeName(link).constData()), 0);
    const QString sneaky = repo->stagingDir() + QStringLiteral("/../../outside.txt");
    // Each source breaks the rule in its own way: a file elsewhere, one in a subfolder, a link, a
    // path that begins with the staging folder but climbs out of it, and the staging folder
    // itself.
    for (const QString &source : {outside, nested, link, sneaky, repo->stagingDir()}) {
        EXPECT_TRUE(
            awaitThrows<NotesStagedFileError>(repo->placeBlob(source, QStringLiteral("file_1"), QStringLiteral("x"))))
            << source.toStdString();
    }
    // A refusal must leave the sources as they were, and the link must still be a link.
    EXPECT_EQ(notes_files::read(outside), "outside");
    EXPECT_EQ(notes_files::read(nested), "deep");
    EXPECT_EQ(NotesFileSystem::status(link).type, NotesFileType::link);
    EXPECT_FALSE(notes_files::exists(root + QStringLiteral("/files/file_1/x")));
}

TEST_F(NotesRepositoryTest, UsedBytesAndHead)
{
    EXPECT_EQ(awaitOk(repo->usedBytes()), 0);
    notes_files::write(root + QStringLiteral("/a"), "12345");
    notes_files::write(root + QStringLiteral("/files/_incoming/b"), "123");
    // The total takes in subfolders: 5 bytes in a and 3 in b make 8.
    EXPECT_EQ(awaitOk(repo->usedBytes()), 8);
    // At most 16 bytes are returned: the file of 5 comes whole, the one of 40 is cut.
    EXPECT_EQ(NotesRepository::readHead(root + QStringLiteral("/a")), "12345");
    notes_files::write(root + QStringLiteral("/long"), QByteArray(40, 'z'));
    EXPECT_EQ(NotesRepository::readHead(root + QStringLiteral("/long")), QByteArray(16, 'z'));
}

TEST_F(NotesRepositoryTest, LoadCreatesTheFolderAndReadsItInTheBackground)
{
    // No flush is needed before load: the note's file is complete when its write ends, even if the
    // folder sync is still to come.
    awaitOk(repo->writeNote(note(QStringLiteral("n1"), QStringLiteral("one"))));
    const NotesSnapshot snapshot = awaitOk(repo->load());
    ASSERT_EQ(snapshot.notes.size(), 1);
    ASSERT_TRUE(snapshot.notes.find(QStringLiteral("n1")));
    EXPECT_EQ(snapshot.notes.find(QStringLiteral("n1"))->title, u"one");
}

} // namespace
