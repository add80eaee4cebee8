#include "services/notes/notes_disk_loader.h"

#include "data/vault_file_types.h"
#include "services/notes/atomic_json.h"
#include "services/notes/notes_file_error.h"
#include "services/notes/notes_file_names.h"
#include "services/notes/notes_file_system.h"
#include "services/notes/notes_index.h"
#include "services/notes/notes_parallel.h"
#include "services/notes/notes_thread_pools.h"
#include "services/notes/vault_path.h"

#include <memory>
#include <QScopeGuard>
#include <QtConcurrent/QtConcurrentRun>
#include <QThreadPool>
#include <utility>
#include <vector>

namespace {

constexpr qint64 hourUs = 3'600'000'000;

// What an entry listed in the notes folder is.
enum class ListedKind { other, temporary, unsafeName, note };

// id gets a note file's id, also that of a note file whose name is unsafe.
ListedKind kindOf(QStringView name, const NotesFileStatus &info, QStringView &id)
{
    // Vanished since it was listed, or no entry at all.
    if (!info.exists())
        return ListedKind::other;
    if (name.endsWith(u".tmp"))
        return info.type == NotesFileType::directory ? ListedKind::other : ListedKind::temporary;
    if (info.type != NotesFileType::regular)
        return ListedKind::other;
    id = name.chopped(5);
    // An id that is not one plain segment would become a path when the note is next written.
    return isPlainSegment(id) ? ListedKind::note : ListedKind::unsafeName;
}

std::optional<Note> readNote(const Json &object)
{
    try {
        return Note::fromJson(object);
    } catch (const std::exception &) {
        return std::nullopt;
    }
}

} // namespace

void NotesDiskLoader::FileReading::read(const QString &root, const QString &id)
{
    if (const auto document = AtomicJson::readSync(path, root); document && document->is_object())
        note = readNote(*document);
    if (note && note->id != id)
        note.reset();
    if (note)
        searchText = NoteSearchText(*note);
}

NotesSnapshot NotesDiskLoader::loadSync(const QString &root, qint64 now)
{
    // A link in place of either would have the vault read, move and write files outside it.
    makeFolder(root, QStringLiteral("notes"));
    makeFolder(root, QStringLiteral("files"));
    NotesSnapshot snapshot;
    // The rest of the account folder is small beside the notes: a piece reads it meanwhile. Each
    // side fills members of the snapshot of its own.
    std::exception_ptr restError;
    QFuture<void> rest = QtConcurrent::run(&NotesThreadPools::pieces(), [&root, now, &snapshot, &restError] {
        try {
            loadRest(root, now, snapshot);
        } catch (...) {
            restError = std::current_exception();
        }
    });
    // The piece fills the snapshot, which goes with this frame, also when the notes fail to load.
    const auto waitForRest = qScopeGuard([&rest] { rest.waitForFinished(); });
    loadNotes(root, now, snapshot);
    rest.waitForFinished();
    if (restError)
        std::rethrow_exception(restError);
    return snapshot;
}

void NotesDiskLoader::loadRest(const QString &root, qint64 now, NotesSnapshot &snapshot)
{
    // Those in notes/ go with the listing of the notes.
    removeTemporaryFiles(root);
    auto folders = readFolders(root + QStringLiteral("/folders.json"));
    if (!folders)
        folders = readFolders(root + QStringLiteral("/folders.json.bak"));
    snapshot.folders = folders.value_or(QList<NoteFolder>());
    if (const auto settings = AtomicJson::readSync(root + QStringLiteral("/settings.json"));
        settings && settings->is_object())
        snapshot.settings = NotesSettings::fromJson(*settings);
    loadFiles(root, now, snapshot);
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
    // Both take a while for a large vault. A piece lists the notes folder while this thread reads the
    // index with the other pieces; the files listed are looked up part by part by the threads with
    // no part of the index left, and once it is read, the rest are looked up and matched with it
    // part by part. The listing's left-over temporary files go as well.
    const QString dir = root + QStringLiteral("/notes");
    // Held apart, to go with the load's other leftovers.
    auto listing
        = std::make_unique<NotesFileSystem::Listing>(dir, std::initializer_list<QByteArrayView>{".json", ".tmp"});
    std::exception_ptr listingError;
    QFuture<void> naming = QtConcurrent::run(&NotesThreadPools::pieces(), [&listing, &listingError] {
        try {
            listing->list();
        } catch (...) {
            listingError = std::current_exception();
        }
    });
    // The piece fills the listing, which goes with this frame, also when a step below throws.
    const auto waitForListing = qScopeGuard([&naming] { naming.waitForFinished(); });
    NotesIndexEntries index
        = NotesIndex::read(root + QStringLiteral("/index.json"), [&listing] { return listing->lookUpNext(); });
    naming.waitForFinished();
    if (listingError)
        std::rethrow_exception(listingError);

    // What each listed entry gives, in the order of the listing: a note file is looked up in the
    // index in parallel, and the index's entry is put at its place when its time matches; the other
    // note files are read in parallel afterwards. Removals and moves are left to this thread, which
    // is told where they are.
    using Kind = ListedKind;
    struct Found
    {
        Kind kind = Kind::other;
        QString id; // of a note file read
        qint64 mtime = 0;
        NotesIndexEntry *cached = nullptr; // the index's entry of a note file not taken from it
        bool fromIndex = false;
    };
    QList<Found> found(listing->positions());
    NoteRecords::Batch notes(found.size());
    // Detached once here, so the pieces only write their own elements and only read the others.
    Found *foundData = found.data();
    // Whether the file is left to this thread.
    const auto match = [&](qsizetype at) {
        const NotesFileStatus &info = listing->status(at);
        Found &file = foundData[at];
        QStringView id;
        file.kind = kindOf(listing->name(at), info, id);
        if (file.kind == Kind::other || file.kind == Kind::temporary)
            return file.kind == Kind::temporary;
        file.mtime = info.mtimeMs();
        const qsizetype cachedAt = file.kind == Kind::note ? index.positionOf(id) : -1;
        std::optional<NotesIndexEntry> *cached = cachedAt < 0 ? nullptr : &index.entry(cachedAt);
        file.fromIndex = cached && (*cached)->mtime == file.mtime;
        if (!file.fromIndex) {
            file.id = id.toString();
            file.cached = cached ? &**cached : nullptr;
            return true;
        }
        // The id is hashed from the name, which is at hand, rather than from the index's note, which
        // lies cold in memory. What the move leaves of the entry goes here, while it is at hand,
        // rather than with the index in one long run.
        notes.put(at, id, std::move((*cached)->note), std::move((*cached)->searchText), file.mtime);
        cached->reset();
        return false;
    };
    constexpr qsizetype partSize = NotesFileSystem::Listing::partSize;
    const qsizetype partsLookedUp = listing->partsLookedUp();
    const std::vector<std::vector<qsizetype>> left = NotesParallel::inParts(found.size(), partSize,
        std::vector<qsizetype>(), [&](qsizetype first, qsizetype last, std::vector<qsizetype> &partLeft) {
            if (const qsizetype part = first / partSize; part >= partsLookedUp)
                listing->lookUp(part);
            for (qsizetype at = first; at < last; ++at) {
                if (match(at))
                    partLeft.push_back(at);
            }
        });
    QList<FileReading> readings;
    for (const std::vector<qsizetype> &partLeft : left) {
        for (const qsizetype at : partLeft) {
            const Found &file = foundData[at];
            if (file.kind == Kind::temporary) {
                tryDelete(dir + u'/' + listing->name(at).toString());
            } else if (file.kind == Kind::unsafeName) {
                quarantine(dir + u'/' + listing->name(at).toString(), root, now);
                ++snapshot.unreadable;
            } else {
                readings.append(FileReading{at, dir + u'/' + listing->name(at).toString(), std::nullopt, {}});
            }
        }
    }
    FileReading *readingData = readings.data();
    NotesParallel::forChunks(readings.size(), 1, [&](qsizetype at, qsizetype) {
        FileReading &reading = readingData[at];
        const Found &file = foundData[reading.at];
        reading.read(root, file.id);
        if (reading.note)
            notes.put(reading.at, file.id, std::move(*reading.note), std::move(reading.searchText), file.mtime);
    });
    for (const FileReading &read : std::as_const(readings)) {
        if (read.note)
            continue;
        quarantine(read.path, root, now);
        ++snapshot.unreadable;
        // The note now has no file of its own, so no file time either.
        Found &file = foundData[read.at];
        if (file.cached) {
            notes.put(read.at, file.id, std::move(file.cached->note), std::move(file.cached->searchText), -1);
            snapshot.recovered.append(file.id);
        }
    }
    snapshot.notes.adopt(std::move(notes));
    NotesParallel::discardInPiece(std::move(listing), std::move(index), std::move(found), std::move(readings));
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
        auto record = readFileRecord(root, folder, name);
        if (!record)
            record = rebuildFileRecord(folder, name, now);
        if (record)
            snapshot.files.append(std::move(*record));
    }
}

std::optional<VaultFile> NotesDiskLoader::readFileRecord(const QString &root, const QString &folder, const QString &id)
{
    const auto document = AtomicJson::readSync(folder + QStringLiteral("/meta.json"), root);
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
    file.displayName = VaultFile::withoutHiddenControls(candidate);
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
        const QString corrupt = makeFolder(root, QStringLiteral("corrupt"));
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

QString NotesDiskLoader::makeFolder(const QString &root, const QString &name)
{
    const QString dir = root + u'/' + name;
    NotesFileSystem::makePath(dir);
    VaultPath::checkFolders(root, dir);
    return dir;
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
