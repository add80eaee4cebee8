// Importing picked files: size limit, duplicates by fingerprint, names, types, placing the bytes.
#include "services/notes/notes_service.h"

#include "data/vault_file_types.h"
#include "debug_log.h"
#include "models/notes/notes_ids.h"
#include "services/notes/notes_file_error.h"
#include "services/notes/notes_file_names.h"
#include "services/notes/notes_file_system.h"
#include "services/notes/notes_fingerprint.h"
#include "services/notes/notes_repository.h"
#include "services/notes/notes_staged_file_error.h"
#include "services/notes/notes_storage_full_exception.h"

#include <QPointer>

namespace {

// Takes picked files one at a time through checks, fingerprinting, naming, placing and recording,
// and sorts each outcome into saved, skipped or failed. The loop suspends at its co_awaits, where
// other service code can run, so it compares the generation taken at the start with the current
// one before it goes back to the service's file map. A file enters that map only after its bytes
// and its metadata are written. An exception is booked against its own file, and the loop goes on
// as long as the service exists.
const QString unreadable = QStringLiteral("The file could not be read");
const QString tooLarge = QStringLiteral("Larger than 100 MB");
const QString noStorage = QStringLiteral("Not enough storage on the phone");
const QString notSaved = QStringLiteral("Could not be saved");

// Clears away a staged copy that will not be imported. A NotesFileError is swallowed, because the
// callers have already entered the file's outcome in the result.
void tryDelete(const QString &path)
{
    try {
        NotesFileSystem::remove(path);
    } catch (const NotesFileError &) { }
}

} // namespace

QCoro::Task<ImportResult> NotesService::importFiles(
    QList<IncomingFile> files, std::optional<QString> folderId, DuplicateCallback onDuplicate)
{
    ImportResult result;
    if (!isOpen()) {
        result.failed.insert(QString(), QStringLiteral("Notes are not loaded"));
        co_return result;
    }
    // The coroutine can outlive the service. QPointer turns null when the QObject is destroyed,
    // whereas a plain this would dangle.
    const QPointer<NotesService> self(this);
    const quint64 generation = m_generation;
    const auto repository = m_repository;
    // A folder that is not live falls back to no folder. This is decided once, so the whole batch
    // goes to the same place.
    const std::optional<QString> target = isLiveFolder(folderId) ? folderId : std::nullopt;
    // The store was closed, reopened or erased: keep only what was saved before.
    const auto overtaken = [&] { return !self || generation != m_generation; };
    const auto savedOnly = [&] { return ImportResult{result.saved, {}, {}}; };

    for (qsizetype i = 0; i < files.size(); ++i) {
        IncomingFile incoming = files[i];
        // The name is shown in the banner and the dialog before it is stored.
        incoming.name = VaultFile::withoutHiddenControls(incoming.name);
        // The index counts from zero: the second of three files reports 1 of 3, which is the
        // number already dealt with.
        setImportProgress(ImportProgress{int(i), int(files.size()), incoming.name});
        // Paths come from the picker or any caller: only a regular file directly in the staging
        // folder is taken, and anything else is left exactly where it is.
        if (!repository->isStagedFile(incoming.path)) {
            result.failed.insert(incoming.name, unreadable);
            continue;
        }
        // Carries the exception out of the catch block, so that it is sorted by type only after
        // the check that the service still exists.
        std::exception_ptr failure;
        try {
            const qint64 size = NotesFileSystem::status(incoming.path).size;
            // A file of exactly importLimitBytes still passes. Testing the size first spares an
            // oversized file the fingerprint pass.
            if (size > importLimitBytes) {
                result.failed.insert(incoming.name, tooLarge);
                tryDelete(incoming.path);
                continue;
            }
            auto fingerprinting = fingerprintFile(incoming.path);
            const QString fingerprint = co_await fingerprinting;
            if (overtaken())
                co_return savedOnly();

            const VaultFile *duplicate = nullptr;
            // The first match in the map's order wins. Trashed files do not count, so picking a
            // file again after trashing its earlier copy raises no question.
            m_files.forEach([&](const VaultFile &stored) {
                if (!duplicate && !stored.trashedAt && stored.fingerprint == fingerprint && stored.sizeBytes == size)
                    duplicate = &stored;
            });
            if (duplicate) {
                // A copy: the map may change while the user is asked.
                const VaultFile stored = *duplicate;
                auto asking = onDuplicate(stored, incoming);
                const DuplicateChoice choice = co_await asking;
                if (overtaken())
                    co_return savedOnly();
                // Any choice but skip goes on to import the file beside the stored one, which
                // stays as it is.
                if (choice == DuplicateChoice::skip) {
                    result.skipped.append(incoming.name);
                    tryDelete(incoming.path);
                    continue;
                }
            }

            // Collected after the user's answer, so files added during the question are counted.
            // Files saved earlier in this batch are in the map too: the second of two picked
            // "scan.pdf" finds the first one's name taken.
            QStringList taken;
            m_files.forEach([&](const VaultFile &stored) {
                if (!stored.trashedAt && stored.folderId == target)
                    taken.append(stored.displayName);
            });
            // A name made only of spaces is empty after trimming and becomes "file".
            const QString picked = incoming.name.trimmed();
            const QString displayName = uniqueDisplayName(picked.isEmpty() ? QStringLiteral("file") : picked, taken);
            const VaultFileType type
                = VaultFileTypes::detect(displayName, incoming.mimeType, NotesRepository::readHead(incoming.path));

            VaultFile file;
            file.id = NotesIds::next(QStringLiteral("file"));
            file.displayName = displayName;
            file.storedName = storedNameFor(displayName);
            file.mimeType = type.mimeType;
            file.kind = type.kind;
            file.sizeBytes = size;
            file.fingerprint = fingerprint;
            file.folderId = target;
            // Bytes before metadata: if placing throws, no record is written for bytes that never
            // arrived.
            auto placing = repository->placeBlob(incoming.path, file.id, file.storedName);
            co_await placing;
            file.createdAt = now();
            file.updatedAt = file.createdAt;
            auto writing = repository->writeFileMeta(file);
            co_await writing;
            // After the waits the map may belong to another load of the store, so the file must
            // not be put into it.
            if (overtaken())
                co_return savedOnly();
            m_files.put(file);
            result.saved.append(file);
            notifyListeners();
        } catch (...) {
            failure = std::current_exception();
        }
        if (!failure)
            continue;
        // setStorageFull below is a call on the service, so a destroyed one has to end the import
        // here.
        if (!self)
            co_return savedOnly();
        QString reason = notSaved;
        QString text;
        try {
            // Handlers are tried from top to bottom. The std::exception one must stay below the
            // specific ones, or it would catch errors derived from it first and leave the reason
            // at notSaved.
            std::rethrow_exception(failure);
        } catch (const NotesStagedFileError &error) {
            reason = unreadable;
            text = QString::fromStdString(error.what());
        } catch (const NotesStorageFullException &error) {
            reason = noStorage;
            text = QString::fromStdString(error.what());
        } catch (const NotesFileError &error) {
            // This error type covers a full disk as well as other trouble; only its code tells
            // them apart.
            reason = NotesFileSystem::isStorageFull(error.code()) ? noStorage : notSaved;
            text = QString::fromStdString(error.what());
        } catch (const std::exception &error) {
            text = QString::fromStdString(error.what());
        } catch (...) {
            text = QStringLiteral("unknown error");
        }
        result.failed.insert(incoming.name, reason);
        // The text doubles as the marker for a full disk, so noStorage must stay different from
        // the other reasons.
        if (reason == noStorage)
            setStorageFull(true);
        debugLog(QStringLiteral("[NotesService] import ") + incoming.name + QStringLiteral(" failed: ") + text);
    }
    // A newer load of the store may be showing progress of its own, which this import must not
    // clear.
    if (!overtaken())
        setImportProgress(std::nullopt);
    co_return result;
}
