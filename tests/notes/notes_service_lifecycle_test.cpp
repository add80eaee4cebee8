/*
 * Drives a notes store through its life: opening, switching accounts while a load runs, closing,
 * failing, reopening and erasing. Tests either act through the store and then read the account
 * folder, or plant files there first and then see what the store makes of them. The load can be
 * held back, so a second call arrives at a known moment while the first is still running. Several
 * checks depend on order: files are planted before the open that should find them, and folder
 * listings wait for the jobs pool, which removes erased folders in the background.
 */
#include "services/notes/notes_file_names.h"
#include "services/notes/notes_state_error.h"
#include "services/notes/notes_thread_pools.h"

#include "notes_service_fixture.h"

#include <QFile>
#include <QThreadPool>
#include <unistd.h>

namespace {

class NotesLifecycleTest : public NotesServiceTest
{
protected:
    // Appends the status on a change signal when it differs from the last one recorded, so
    // repeated signals in one state count once. The state before the first signal is not recorded,
    // which is why the expected lists start with loading and not with closed. Call it before the
    // first openAccount, or the loading step is missed.
    QList<NotesStatus> watchStatuses()
    {
        QObject::connect(notes.get(), &NotesService::changed, notes.get(), [this] {
            if (m_statuses.isEmpty() || m_statuses.last() != notes->status())
                m_statuses.append(notes->status());
        });
        return {};
    }
    QList<NotesStatus> m_statuses;
};

TEST_F(NotesLifecycleTest, OpenLoadsTheAccountFolderAndSecondOpenWaitsForTheFirst)
{
    watchStatuses();
    // The hold has to be in place before the open starts, or the load could finish before the
    // second call arrives.
    holdNextLoad();
    auto first = notes->openAccount(QStringLiteral("user@example.com"));
    EXPECT_EQ(notes->status(), NotesStatus::loading);
    auto second = notes->openAccount(QStringLiteral("user@example.com"));
    releaseLoad();
    // The second call is awaited first: it must have lasted until the load was done, so the status
    // is ready as soon as it returns.
    awaitOk(std::move(second));
    EXPECT_EQ(notes->status(), NotesStatus::ready);
    awaitOk(std::move(first));
    // Opening the account that is already ready finishes without another load; the recorded list
    // below still holds just loading and ready.
    awaitOk(notes->openAccount(QStringLiteral("user@example.com")));
    EXPECT_EQ(m_statuses, (QList<NotesStatus>{NotesStatus::loading, NotesStatus::ready}));
    EXPECT_EQ(notes->accountKey(), u"user@example.com");
    EXPECT_TRUE(notes_files::exists(accountDir() + QStringLiteral("/notes")));
    EXPECT_EQ(notesStatusNames.describe(notes->status()), u"NotesStatus.ready");
}

TEST_F(NotesLifecycleTest, OpeningAnotherAccountWhileLoadingDiscardsTheFirstLoad)
{
    // This note makes a leak visible: if the discarded k1 load were still applied, n1 would turn
    // up in k2.
    notes_files::write(
        accountDir(QStringLiteral("k1")) + QStringLiteral("/notes/n1.json"), R"({"id":"n1","title":"k1"})");
    watchStatuses();
    holdNextLoad(QStringLiteral("k1"));
    auto first = notes->openAccount(QStringLiteral("k1"));
    auto second = notes->openAccount(QStringLiteral("k2"));
    releaseLoad();
    awaitOk(std::move(second));
    // The caller of the overtaken open gets a normal finish, not an error, although its load was
    // thrown away.
    awaitOk(std::move(first));
    // The switch passes through closed: k1 starts loading, is closed, then k2 loads and becomes
    // ready.
    EXPECT_EQ(m_statuses,
        (QList<NotesStatus>{NotesStatus::loading, NotesStatus::closed, NotesStatus::loading, NotesStatus::ready}));
    EXPECT_EQ(notes->accountKey(), u"k2");
    EXPECT_FALSE(notes->noteById(QStringLiteral("n1")));
}

TEST_F(NotesLifecycleTest, CloseWhileLoadingEndsAtOnce)
{
    notes_files::write(accountDir() + QStringLiteral("/notes/n1.json"), R"({"id":"n1"})");
    holdNextLoad();
    auto opening = notes->openAccount(QStringLiteral("user@example.com"));
    auto ready = notes->ready();
    // The load is still held here, so this await would hang if close waited for the loader.
    awaitOk(notes->close());
    EXPECT_EQ(notes->status(), NotesStatus::closed);
    releaseLoad();
    // Both waiters end without an error although the store never became ready, and the late result
    // of the released load must not bring back the status or the note.
    awaitOk(std::move(ready));
    awaitOk(std::move(opening));
    EXPECT_EQ(notes->status(), NotesStatus::closed);
    EXPECT_FALSE(notes->noteById(QStringLiteral("n1")));
}

TEST_F(NotesLifecycleTest, AStoreThatGoesEndsTheWaitForItsFirstOpening)
{
    // Nobody opens this store: its readiness waits, until the store itself is gone.
    auto ready = notes->ready();
    // Destroying the store has to finish the pending task; a task that still waited on it would
    // never return.
    notes.reset();
    awaitOk(std::move(ready));
}

TEST_F(NotesLifecycleTest, FailedLoadIsLoggedAndTheNextOpenTriesAgain)
{
    // A plain file at the account's path keeps the folder from being created. openAccount still
    // finishes normally: the failure shows in the status and the log, not as an exception.
    notes_files::write(accountDir(), "a file where the folder belongs");
    awaitOk(notes->openAccount(QStringLiteral("user@example.com")));
    EXPECT_EQ(notes->status(), NotesStatus::error);
    EXPECT_TRUE(loggedStartingWith(QStringLiteral("[NotesService] load failed: ")));
    // With the obstacle gone, the same store must be able to leave the error state by another
    // open.
    QFile::remove(accountDir());
    open();
    awaitOk(notes->flush());
}

TEST_F(NotesLifecycleTest, ContentSurvivesAReopen)
{
    open();
    const NoteFolder work = folder(QStringLiteral("Work"));
    const Note note = saved(QStringLiteral("Plan"), QStringLiteral("steps"), work.id);
    awaitOk(notes->updateSettings({NotesViewMode::list, NotesSort::title}));
    reopen();
    // Whole values are compared, so a field lost on the way to disk and back fails the test, not
    // just a wrong title.
    EXPECT_EQ(notes->noteById(note.id), note);
    EXPECT_EQ(notes->folderById(work.id), work);
    EXPECT_EQ(notes->settings(), (NotesSettings{NotesViewMode::list, NotesSort::title}));
    EXPECT_EQ(notes->unreadableCount(), 0);
}

// A machine with one core gives every pool one thread, which the loader or its listing holds.
TEST_F(NotesLifecycleTest, OpenWithOneWorkerThreadDoesNotWaitForItself)
{
    open();
    const Note note = saved(QStringLiteral("Plan"), QStringLiteral("steps"));
    awaitOk(notes->flush());
    QList<std::pair<QThreadPool *, int>> pools;
    // The limits are lowered after the flush, so the reopen runs with a single thread in each
    // pool. A load that blocked its thread while waiting for work queued in the same pool would
    // hang here.
    for (QThreadPool *pool : {QThreadPool::globalInstance(), &NotesThreadPools::jobs(), &NotesThreadPools::pieces()}) {
        pools.append({pool, pool->maxThreadCount()});
        pool->setMaxThreadCount(1);
    }
    reopen();
    // These pools outlive the test, so their old sizes are put back for the tests that follow.
    for (const auto &[pool, threads] : pools)
        pool->setMaxThreadCount(threads);
    EXPECT_EQ(notes->noteById(note.id), note);
}

TEST_F(NotesLifecycleTest, IndexRecordsTheFileTimeSoTheNextOpenParsesNothing)
{
    open();
    const Note kept = saved(QStringLiteral("kept"));
    // One plain, one trashed and one archived note: the index must list all three, whatever state
    // they are in.
    Note trashed = saved(QStringLiteral("trashed"));
    awaitOk(notes->trash({trashed.id}));
    Note archived = saved(QStringLiteral("archived"));
    awaitOk(notes->setArchived({archived.id}, true));
    awaitOk(notes->flush());

    const Json index = notes_files::readJson(accountDir() + QStringLiteral("/index.json"));
    ASSERT_EQ(index["notes"].size(), 3u);
    EXPECT_EQ(index["v"], 1);
    // This holds as long as the test clock does not move between the flush and this line.
    EXPECT_EQ(index["generatedAt"], clock->nowMs());
    for (const Json &entry : index["notes"]) {
        const QString id = json::qstr(entry["id"].get<std::string>());
        // Each entry carries its note file's modification time in milliseconds. An entry whose
        // time still matches the file can stand in for it on the next open.
        EXPECT_EQ(entry["_mtime"].get<qint64>(), NotesFileSystem::status(notePath(id)).mtimeMs());
    }
    // The note files are not parsed again: a different title in the index shows through.
    Json edited = index;
    // Just the title changes and _mtime stays as it was, so the entry still matches its file. Had
    // the file been parsed, the title would read "kept". The check relies on entry 0 being the
    // first note saved.
    edited["notes"][0]["title"] = "from the index";
    notes_files::write(accountDir() + QStringLiteral("/index.json"), QByteArray::fromStdString(edited.dump()));
    reopen();
    EXPECT_EQ(notes->noteById(kept.id)->title, u"from the index");
}

TEST_F(NotesLifecycleTest, NoteWhoseWriteFailedIsIndexedWithoutATime)
{
    open();
    const Note fresh = notes->newDraft({.title = QStringLiteral("fresh")});
    // The failure is tied to this note's id, so the index can still be written and read back
    // below.
    failWrites(ENOSPC, fresh.id);
    EXPECT_TRUE(awaitFailure(notes->saveNote(fresh)));
    awaitOk(notes->flush());
    const Json index = notes_files::readJson(accountDir() + QStringLiteral("/index.json"));
    ASSERT_EQ(index["notes"].size(), 1u);
    // The note is kept in the index although its file was not written. With -1 in place of a time,
    // the entry claims no matching file. The log line below shows that the flush tried the write
    // once more.
    EXPECT_EQ(index["notes"][0]["_mtime"], -1);
    EXPECT_TRUE(loggedStartingWith(QStringLiteral("[NotesService] retry write failed: ")));
}

TEST_F(NotesLifecycleTest, UnreadableNoteFromTheIndexIsWrittenBackAndItsCopyKept)
{
    open();
    const Note note = saved(QStringLiteral("precious"), QStringLiteral("words"));
    awaitOk(notes->close());
    // The file is damaged after the close, when the index already holds the whole note. That copy
    // is what the next open restores from.
    notes_files::write(notePath(note.id), "{half a no");
    open();
    EXPECT_EQ(notes->unreadableCount(), 1);
    EXPECT_EQ(notes->noteById(note.id)->body, u"words");
    // The open repairs the file on disk as well as the note in memory, and the damaged bytes move
    // to the corrupt folder unchanged. The reopen then finds nothing unreadable.
    EXPECT_EQ(noteOnDisk(note.id)["body"], "words");
    const QStringList corrupt = notes_files::list(accountDir() + QStringLiteral("/corrupt"));
    ASSERT_EQ(corrupt.size(), 1);
    EXPECT_EQ(notes_files::read(accountDir() + QStringLiteral("/corrupt/") + corrupt[0]), "{half a no");
    reopen();
    EXPECT_EQ(notes->unreadableCount(), 0);
    EXPECT_EQ(notes->noteById(note.id)->body, u"words");
}

TEST_F(NotesLifecycleTest, HandEditedFilesNeverReachOutsideTheAccountFolder)
{
    const QString outside = dataDir() + QStringLiteral("/notes/accounts/x.json");
    notes_files::write(outside, "keep");
    notes_files::write(accountDir() + QStringLiteral("/notes/x.json"), R"({"id":"../x","title":"evil"})");
    notes_files::write(accountDir() + QStringLiteral("/files/file_1/meta.json"),
        R"({"id":"file_1","displayName":"Report","storedName":"../../x"})");
    notes_files::write(accountDir() + QStringLiteral("/files/file_1/report.pdf"), "%PDF");
    open();
    // Just the note with the path in its id counts as unreadable. The file record survives,
    // because its stored name can be replaced by that of the file really lying in its folder,
    // report.pdf.
    EXPECT_EQ(notes->unreadableCount(), 1);
    EXPECT_TRUE(notes->entries({.filter = NotesFilter::notes}).isEmpty());
    const auto files = notes->entries({.filter = NotesFilter::files});
    ASSERT_EQ(files.size(), 1);
    EXPECT_EQ(notes->fileOnDisk(files[0].file()), accountDir() + QStringLiteral("/files/file_1/report.pdf"));
    // Deleting acts on the entry's own folder, not on the path written in meta.json.
    awaitOk(notes->deleteForever({files[0].id()}));
    EXPECT_FALSE(notes_files::exists(accountDir() + QStringLiteral("/files/file_1")));
    EXPECT_EQ(notes_files::read(outside), "keep");
    EXPECT_TRUE(notes_files::exists(accountDir() + QStringLiteral("/corrupt")));
}

TEST_F(NotesLifecycleTest, DeleteAccountDataErasesOnlyThatAccount)
{
    open(QStringLiteral("other"));
    saved(QStringLiteral("gone with the account"));
    awaitOk(notes->close());
    open();
    const Note kept = saved(QStringLiteral("kept"));
    // The account being erased is not the open one, so the open store stays ready and keeps its
    // notes.
    awaitOk(notes->deleteAccountData(QStringLiteral("other")));
    EXPECT_EQ(notes->status(), NotesStatus::ready);
    EXPECT_TRUE(notes->noteById(kept.id));
    EXPECT_FALSE(notes_files::exists(accountDir(QStringLiteral("other"))));
    // Erasing finishes in the jobs pool; before that, a renamed folder could still show up in the
    // listing.
    NotesThreadPools::jobs().waitForDone();
    EXPECT_EQ(notes_files::list(notesRoot()), QStringList{QStringLiteral("accounts")});
    // An account without a folder is no error: there is nothing to erase and the call finishes
    // normally.
    awaitOk(notes->deleteAccountData(QStringLiteral("never opened")));
}

TEST_F(NotesLifecycleTest, DeletingTheOpenAccountClosesWithoutWritingWhatIsPending)
{
    open();
    saved(QStringLiteral("note"));
    const int before = changes();
    awaitOk(notes->deleteAccountData(QStringLiteral("user@example.com")));
    EXPECT_EQ(notes->status(), NotesStatus::closed);
    // Listeners must hear of the close, or a view would go on showing notes that are gone.
    EXPECT_GT(changes(), before);
    EXPECT_EQ(notes->totalCount(), 0);
    EXPECT_FALSE(notes->accountKey());
    EXPECT_FALSE(notes_files::exists(accountDir()));
    // The renamed folder is removed in the background and may be gone already.
    const QString erased = QStringLiteral("_deleting_user_example_com_") + QString::number(clock->nowMs());
    for (const QString &name : notes_files::list(notesRoot())) {
        if (name == QStringLiteral("accounts"))
            continue;
        EXPECT_EQ(name, erased);
        // An index here would mean that the pending write was carried out on the way to erasing
        // the account.
        EXPECT_FALSE(notes_files::exists(notesRoot() + u'/' + name + QStringLiteral("/index.json")));
    }
    NotesThreadPools::jobs().waitForDone();
    EXPECT_EQ(notes_files::list(notesRoot()), QStringList{QStringLiteral("accounts")});
}

TEST_F(NotesLifecycleTest, OpenSweepsErasedFoldersOfAnyAccount)
{
    const QString outside = dataDir() + QStringLiteral("/outside");
    notes_files::write(outside + QStringLiteral("/keep.txt"), "keep");
    notes_files::write(notesRoot() + QStringLiteral("/_deleting_someone_1/notes/n.json"), "{}");
    notes_files::write(notesRoot() + QStringLiteral("/_deleting_file"), "plain file");
    // A link with the prefix, leading to a real folder: a sweep that followed it would delete
    // keep.txt.
    ASSERT_EQ(::symlink(QFile::encodeName(outside).constData(),
                  QFile::encodeName(notesRoot() + QStringLiteral("/_deleting_link")).constData()),
        0);
    open();
    // The real folder _deleting_someone_1 is gone, though it belongs to another account. The plain
    // file and the link carry the same prefix but are no folders, so they stay.
    EXPECT_EQ(notes_files::list(notesRoot()),
        (QStringList{QStringLiteral("_deleting_file"), QStringLiteral("_deleting_link"), QStringLiteral("accounts")}));
    EXPECT_EQ(notes_files::read(outside + QStringLiteral("/keep.txt")), "keep");
}

TEST_F(NotesLifecycleTest, ClosedStoreAnswersEmptyAndFlushDoesNothing)
{
    awaitOk(notes->flush());
    EXPECT_EQ(notes->status(), NotesStatus::closed);
    EXPECT_TRUE(notes->entries().isEmpty());
    EXPECT_TRUE(notes->search(QStringLiteral("x")).isEmpty());
    EXPECT_EQ(notes->totalCount(), 0);
    EXPECT_EQ(awaitOk(notes->usedBytes()), 0);
    EXPECT_FALSE(notes->stagingDir());
    EXPECT_FALSE(notes->fileOnDisk(VaultFile{}));
    const Note draft = notes->newDraft({.title = QStringLiteral("t")});
    // Saving into a closed store finishes without an error and stores nothing, whereas
    // createFolder below throws.
    awaitOk(notes->saveNote(draft));
    EXPECT_FALSE(notes->noteById(draft.id));
    const auto createError = awaitThrows<NotesStateError>(notes->createFolder(QStringLiteral("x")));
    ASSERT_TRUE(createError);
    EXPECT_STREQ(createError->what(), "Notes are not loaded");
    const ImportResult result = awaitOk(notes->importFiles({}, std::nullopt, {}));
    // With no files given there is no name to report the failure under, so the key is an empty
    // string.
    EXPECT_EQ(result.failed, (QMap<QString, QString>{{QString(), QStringLiteral("Notes are not loaded")}}));
}

} // namespace
