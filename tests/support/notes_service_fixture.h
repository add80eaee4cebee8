#pragma once

#include "services/notes/notes_file_system.h"
#include "services/notes/notes_service.h"

#include "notes_await.h"
#include "notes_files.h"
#include "test_environment.h"

#include <memory>
#include <QSemaphore>
#include <QThreadPool>

// A notes service over a fresh data folder, with helpers to read what reached the disk.
class NotesServiceTest : public TestEnvironment
{
protected:
    void SetUp() override;
    void TearDown() override;

    QString notesRoot() const;
    QString accountDir(const QString &key = QStringLiteral("user@example.com")) const;
    QString notePath(const QString &id) const
    {
        return accountDir() + QStringLiteral("/notes/") + id + QStringLiteral(".json");
    }
    Json noteOnDisk(const QString &id) const { return notes_files::readJson(notePath(id)); }

    void open(const QString &key = QStringLiteral("user@example.com"));
    // Closes and opens the same account again: what the next start of the program sees.
    void reopen();
    Note saved(const QString &title, const QString &body = {}, const std::optional<QString> &folderId = std::nullopt);
    NoteFolder folder(const QString &name, const std::optional<QString> &parentId = std::nullopt);
    // Imports one file of these bytes into the folder (none: the top level); its id, or empty.
    QString importFile(
        const QString &name, const QByteArray &bytes, const std::optional<QString> &folderId = std::nullopt);
    // Fails writes (or the given operation) whose path contains the text with the code.
    void failWrites(int code, const QString &pathPart = {},
        NotesFileSystem::Operation operation = NotesFileSystem::Operation::write);
    void stopFailing();
    // Holds the account's next load in its worker until releaseLoad(): the load waits where it
    // removes a temporary file left for it, so that a test sees the store opening however fast the
    // load would be. Stands in for failing operations.
    void holdNextLoad(const QString &key = QStringLiteral("user@example.com"));
    void releaseLoad();
    int changes() const { return m_changes; }

    std::unique_ptr<NotesService> notes;

private:
    int m_changes = 0;
    std::shared_ptr<QSemaphore> m_loadMayGo;
};
