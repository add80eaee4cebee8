#include "services/notes/notes_disk_loader.h"

#include "data/vault_file_types.h"
#include "services/notes/atomic_json.h"
#include "services/notes/notes_file_error.h"
#include "services/notes/notes_file_names.h"
#include "services/notes/notes_file_system.h"
#include "services/notes/notes_index.h"

#include <QtConcurrent/QtConcurrentMap>
#include <QtConcurrent/QtConcurrentRun>
#include <QThreadPool>

namespace {

constexpr qint64 hourUs = 3'600'000'000;

std::optional<Note> readNote(const Json &object)
{
    try {
        return Note::fromJson(object);
    } catch (const std::exception &) {
        return std::nullopt;
    }
}

} // namespace

NotesSnapshot NotesDiskLoader::loadSync(const QString &root, qint64 now)
{
    NotesFileSystem::makePath(root + QStringLiteral("/notes"));
    NotesFileSystem::makePath(root + QStringLiteral("/files"));
    removeTemporaryFiles(root);
    removeTemporaryFiles(root + QStringLiteral("/notes"));

    NotesSnapshot snapshot;
    auto folders = readFolders(root + QStringLiteral("/folders.json"));
    if (!folders)
        folders = readFolders(root + QStringLiteral("/folders.json.bak"));
    snapshot.folders = folders.value_or(QList<NoteFolder>());
    if (const auto settings = AtomicJson::readSync(root + QStringLiteral("/settings.json"));
        settings && settings->is_object())
        snapshot.settings = NotesSettings::fromJson(*settings);
    loadNotes(root, now, snapshot);
    loadFiles(root, now, snapshot);
    return snapshot;
}

void NotesDiskLoader::removeTemporaryFiles(const QString &dir)
{
    for (const QString &name : NotesFileSystem::list(dir)) {
        const QString path = dir + u'/' + name;
        if (name.endsWith(u".tmp") && NotesFileSystem::status(path).type != NotesFileType::directory)
            tryDelete(path);
    }
}

std::optional<QList<NoteFolder>> NotesDiskLoader::readFolders(const QString &file)
{
    const auto document = AtomicJson::readSync(file);
    if (!document || !document->is_object())
        return std::nullopt;
    const Json *list = json::member(*document, "folders");
    if (!list || !list->is_array())
        return std::nullopt;
    QList<NoteFolder> folders;
    for (const Json &element : *list) {
        if (!element.is_object())
            continue;
        try {
            folders.append(NoteFolder::fromJson(element));
        } catch (const std::exception &) { }
    }
    return folders;
}

void NotesDiskLoader::loadNotes(const QString &root, qint64 now, NotesSnapshot &snapshot)
{
    // Both take a while for a large vault: the index is parsed while the folder is listed. The path
    // is a QString of its own: the run keeps its arguments as given, and a concatenation is only a
    // reference to a temporary that is gone by the time the worker reads it.
    const QString indexPath = root + QStringLiteral("/index.json");
    // The loader runs on a worker of the global pool: a pool of its own keeps the parallel steps
    // from waiting on global threads that may all be taken, as they are on a machine with one or
    // two cores. One pool for both steps starts its threads once.
    QThreadPool pool;
    QFuture<QHash<QString, NotesIndexEntry>> reading = QtConcurrent::run(&NotesIndex::read, indexPath, &pool);
    const QString dir = root + QStringLiteral("/notes");
    QList<std::pair<QString, NotesFileStatus>> files;
    try {
        files = NotesFileSystem::listWithStatus(dir, ".json");
    } catch (...) {
        // The read uses the pool, which goes with this frame.
        reading.waitForFinished();
        throw;
    }
    files.removeIf([](const auto &file) { return file.second.type != NotesFileType::regular; });
    QHash<QString, NotesIndexEntry> index = reading.takeResult();
    snapshot.notes.reserve(files.size());
    snapshot.searchTexts.reserve(files.size());
    snapshot.mtimes.reserve(files.size());
    // Positions of the notes read from their files: the index prepared the others' search texts.
    QList<qsizetype> unprepared;
    for (const auto &[name, info] : std::as_const(files)) {
        const QString id = name.chopped(5);
        // An id that is not one plain segment would become a path when the note is next written.
        if (!isPlainSegment(id)) {
            quarantine(dir + u'/' + name, root, now);
            ++snapshot.unreadable;
            continue;
        }
        const qint64 mtime = info.mtimeMs();
        const auto cached = index.find(id);
        if (cached != index.end() && cached->mtime == mtime) {
            snapshot.notes.append(std::move(cached->note));
            snapshot.searchTexts.append(std::move(cached->searchText));
            snapshot.mtimes.insert(id, mtime);
            continue;
        }
        const QString path = dir + u'/' + name;
        std::optional<Note> note;
        if (const auto document = AtomicJson::readSync(path); document && document->is_object())
            note = readNote(*document);
        if (note && note->id == id) {
            unprepared.append(snapshot.notes.size());
            snapshot.notes.append(std::move(*note));
            snapshot.searchTexts.append(QString());
            snapshot.mtimes.insert(id, mtime);
            continue;
        }
        quarantine(path, root, now);
        ++snapshot.unreadable;
        if (cached != index.end()) {
            snapshot.notes.append(std::move(cached->note));
            snapshot.searchTexts.append(std::move(cached->searchText));
            snapshot.recovered.append(id);
        }
    }
    // Detached once here, so the workers only write their own elements.
    QString *texts = snapshot.searchTexts.data();
    const Note *notes = snapshot.notes.constData();
    QtConcurrent::blockingMap(&pool, unprepared, [texts, notes](qsizetype at) { texts[at] = notes[at].searchText(); });
}

void NotesDiskLoader::loadFiles(const QString &root, qint64 now, NotesSnapshot &snapshot)
{
    const QString dir = root + QStringLiteral("/files");
    for (const QString &name : NotesFileSystem::list(dir)) {
        const QString folder = dir + u'/' + name;
        if (NotesFileSystem::status(folder).type != NotesFileType::directory)
            continue;
        if (name.startsWith(u'_')) {
            cleanStaging(folder, now);
            continue;
        }
        // Never deleted: a name we did not make is not ours to judge.
        if (!isPlainSegment(name))
            continue;
        auto record = readFileRecord(folder, name);
        if (!record)
            record = rebuildFileRecord(folder, name, now);
        if (record)
            snapshot.files.append(std::move(*record));
    }
}

std::optional<VaultFile> NotesDiskLoader::readFileRecord(const QString &folder, const QString &id)
{
    const auto document = AtomicJson::readSync(folder + QStringLiteral("/meta.json"));
    if (!document || !document->is_object())
        return std::nullopt;
    try {
        VaultFile file = VaultFile::fromJson(*document);
        // The id names the folder and the stored name the byte file: both become paths.
        if (file.id != id || !isSafeStoredName(file.storedName))
            return std::nullopt;
        return file;
    } catch (const std::exception &) {
        return std::nullopt;
    }
}

std::optional<VaultFile> NotesDiskLoader::rebuildFileRecord(const QString &folder, const QString &id, qint64 now)
{
    QString candidate;
    NotesFileStatus candidateInfo;
    for (const QString &name : NotesFileSystem::list(folder)) {
        if (name == u"meta.json" || name == u"meta.json.tmp" || name.endsWith(u".partial"))
            continue;
        const NotesFileStatus info = NotesFileSystem::status(folder + u'/' + name);
        if (info.type == NotesFileType::regular) {
            candidate = name;
            candidateInfo = info;
            break;
        }
    }
    if (candidate.isEmpty()) {
        // An import may still be placing the bytes of a young folder.
        if (olderThanAnHour(NotesFileSystem::status(folder).mtimeUs, now))
            tryDelete(folder);
        return std::nullopt;
    }
    VaultFile file;
    file.id = id;
    file.displayName = candidate;
    file.storedName = candidate;
    const qsizetype dot = candidate.lastIndexOf(u'.');
    const auto type = dot > 0 ? VaultFileTypes::forExtension(candidate.mid(dot + 1).toLower()) : std::nullopt;
    file.mimeType = type ? type->mimeType : QStringLiteral("application/octet-stream");
    file.kind = type ? type->kind : VaultFileKind::other;
    file.sizeBytes = candidateInfo.size;
    file.createdAt = candidateInfo.mtimeMs();
    file.updatedAt = file.createdAt;
    try {
        AtomicJson::writeSync(folder + QStringLiteral("/meta.json"), file.toJson());
    } catch (const std::exception &) { }
    return file;
}

void NotesDiskLoader::quarantine(const QString &file, const QString &root, qint64 now)
{
    try {
        const QString corrupt = root + QStringLiteral("/corrupt");
        NotesFileSystem::makePath(corrupt);
        const QString name = file.mid(file.lastIndexOf(u'/') + 1);
        NotesFileSystem::rename(file, corrupt + u'/' + name + u'.' + QString::number(now));
    } catch (const NotesFileError &) { }
}

void NotesDiskLoader::cleanStaging(const QString &folder, qint64 now)
{
    for (const QString &name : NotesFileSystem::list(folder)) {
        const QString path = folder + u'/' + name;
        try {
            if (olderThanAnHour(NotesFileSystem::status(path).mtimeUs, now))
                tryDelete(path);
        } catch (const NotesFileError &) { }
    }
}

bool NotesDiskLoader::olderThanAnHour(qint64 mtimeUs, qint64 now)
{
    return now * 1000 - mtimeUs > hourUs;
}

void NotesDiskLoader::tryDelete(const QString &path)
{
    try {
        NotesFileSystem::removeTree(path);
    } catch (const NotesFileError &) { }
}
