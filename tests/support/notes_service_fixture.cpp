/*
 * Gives each test its own NotesService in the environment's data folder and waits for the
 * service's tasks with awaitOk(). failWrites() and holdNextLoad() install their behaviour through
 * the same fault hook, so the later call replaces the earlier one. holdNextLoad() has to come
 * before the load it is to hold, and releaseLoad() after it.
 */
#include "notes_service_fixture.h"

#include "services/notes/notes_file_names.h"
#include "services/notes/notes_thread_pools.h"

#include <QThreadPool>
#include <utility>

void NotesServiceTest::SetUp()
{
    TestEnvironment::SetUp();
    notes = std::make_unique<NotesService>();
    QObject::connect(notes.get(), &NotesService::changed, notes.get(), [this] { ++m_changes; });
}

void NotesServiceTest::TearDown()
{
    // A load still held would keep its worker blocked on the semaphore, so it is let go before
    // closing.
    releaseLoad();
    stopFailing();
    if (notes)
        awaitOk(notes->close());
    notes.reset();
    // Background removal of erased folders must end before the folder goes.
    NotesThreadPools::jobs().waitForDone();
    TestEnvironment::TearDown();
}

QString NotesServiceTest::notesRoot() const
{
    return dataDir() + QStringLiteral("/notes");
}

QString NotesServiceTest::accountDir(const QString &key) const
{
    return notesRoot() + QStringLiteral("/accounts/") + accountDirName(key);
}

void NotesServiceTest::open(const QString &key)
{
    awaitOk(notes->openAccount(key));
    ASSERT_EQ(notes->status(), NotesStatus::ready);
}

void NotesServiceTest::reopen()
{
    // Taken before close(), while the service still knows its account.
    const QString key = notes->accountKey().value_or(QStringLiteral("user@example.com"));
    awaitOk(notes->close());
    open(key);
}

Note NotesServiceTest::saved(const QString &title, const QString &body, const std::optional<QString> &folderId)
{
    Note note = notes->newDraft({.title = title, .body = body, .folderId = folderId});
    awaitOk(notes->saveNote(note));
    // Prefers the note as the service holds it after saving; the draft is only the fallback.
    return notes->noteById(note.id).value_or(note);
}

NoteFolder NotesServiceTest::folder(const QString &name, const std::optional<QString> &parentId)
{
    return awaitOk(notes->createFolder(name, {.parentId = parentId}));
}

QString NotesServiceTest::importFile(
    const QString &name, const QByteArray &bytes, const std::optional<QString> &folderId)
{
    const QString staged = *notes->stagingDir() + u'/' + name;
    notes_files::write(staged, bytes);
    const ImportResult imported = awaitOk(notes->importFiles({IncomingFile{staged, name, {}}}, folderId,
        [](const VaultFile &, const IncomingFile &) -> QCoro::Task<DuplicateChoice> {
            co_return DuplicateChoice::skip;
        }));
    EXPECT_EQ(imported.saved.size(), 1);
    return imported.saved.isEmpty() ? QString() : imported.saved.first().id;
}

void NotesServiceTest::failWrites(int code, const QString &pathPart, NotesFileSystem::Operation operation)
{
    NotesFileSystem::setFaultForTests([=](NotesFileSystem::Operation op, const QString &path) {
        // Zero lets the operation go ahead. An empty pathPart is contained in any path, so it
        // matches them all.
        return op == operation && path.contains(pathPart) ? code : 0;
    });
}

void NotesServiceTest::stopFailing()
{
    NotesFileSystem::setFaultForTests({});
}

void NotesServiceTest::holdNextLoad(const QString &key)
{
    const QString held = accountDir(key) + QStringLiteral("/held.tmp");
    notes_files::write(held, "x");
    // Shared with the hook, so the semaphore lives on while the worker uses it, even after
    // releaseLoad() has dropped the fixture's pointer.
    const auto mayGo = std::make_shared<QSemaphore>();
    m_loadMayGo = mayGo;
    NotesFileSystem::setFaultForTests([mayGo](NotesFileSystem::Operation op, const QString &path) {
        if (op == NotesFileSystem::Operation::remove && path.endsWith(u"/held.tmp"))
            mayGo->acquire();
        return 0;
    });
}

void NotesServiceTest::releaseLoad()
{
    // Clearing the pointer makes a second call harmless, such as TearDown()'s after the test's
    // own.
    if (const auto mayGo = std::exchange(m_loadMayGo, nullptr))
        mayGo->release();
}
