/*
 * Holds the documents in memory, keyed by full path, and mirrors the whole map to one JSON file.
 * Reads are answered from the map alone; set and remove change it and then call keep, which queues
 * a full copy for the writer thread. Their tasks therefore complete before the file is written,
 * and a failed write is only logged.
 */
#include "platform/local_cloud_document_store.h"

#include "clock.h"
#include "debug_log.h"
#include "models/instant_text.h"
#include "storage/atomic_file.h"
#include "storage/json_object_file.h"

LocalCloudDocumentStore::LocalCloudDocumentStore(QString filePath)
    : m_path(std::move(filePath))
{
    // With more than one thread an older copy could be written after a newer one and undo it on
    // disk.
    m_writer.setMaxThreadCount(1);
    load();
}

LocalCloudDocumentStore::~LocalCloudDocumentStore()
{
    m_writer.waitForDone();
}

void LocalCloudDocumentStore::load()
{
    const JsonObjectRead read = readJsonObjectFile(m_path);
    if (!read.openError.isEmpty())
        debugLog(QStringLiteral("[LocalCloudDocumentStore] read error: ") + read.openError);
    if (!read.movedAside.isEmpty())
        debugLog(QStringLiteral("[LocalCloudDocumentStore] unreadable documents moved aside to ") + read.movedAside);
    if (!read.object)
        return;
    for (const auto &item : read.object->items()) {
        if (item.value().is_object())
            m_documents[json::qstr(item.key())] = item.value();
    }
}

void LocalCloudDocumentStore::keep()
{
    if (m_path.isEmpty())
        return;
    Json all = Json::object();
    for (const auto &[path, document] : m_documents)
        all[json::str(path)] = document;
    // The text is built before the job is queued, so the worker never touches m_documents, which
    // may change meanwhile.
    m_writer.start([path = m_path, bytes = QByteArray::fromStdString(all.dump())] {
        const QString error = writeFileAtomically(path, bytes);
        if (!error.isEmpty())
            debugLog(QStringLiteral("[LocalCloudDocumentStore] write error: ") + error);
    });
}

QCoro::Task<std::optional<Json>> LocalCloudDocumentStore::get(QString path)
{
    const auto found = m_documents.find(path);
    co_return found == m_documents.end() ? std::nullopt : std::optional<Json>(found->second);
}

QCoro::Task<void> LocalCloudDocumentStore::set(QString path, Json data, bool merge)
{
    // A new path starts out as JSON null here, which is why the next check also resets it when
    // merging.
    Json &document = m_documents[path];
    if (!merge || !document.is_object())
        document = Json::object();
    // The merge is one level deep: merging {"a":{"y":2}} into {"a":{"x":1}} leaves {"a":{"y":2}}.
    // The server time marker is likewise replaced only as a direct field value.
    if (data.is_object()) {
        for (const auto &item : data.items())
            document[item.key()]
                = item.value() == serverTimestamp() ? Json(json::str(toInstantText(Clock::now()))) : item.value();
    }
    keep();
    co_return;
}

QCoro::Task<QStringList> LocalCloudDocumentStore::list(QString collectionPath)
{
    QStringList ids;
    const QString prefix = collectionPath + QLatin1Char('/');
    for (const auto &entry : m_documents) {
        const QString &path = entry.first;
        // Only direct children count: for "users/u1/notes", the path "users/u1/notes/n1" gives
        // "n1", while "users/u1/notes/n1/parts/p1" is left out.
        if (path.startsWith(prefix) && !path.mid(prefix.size()).contains(QLatin1Char('/')))
            ids.append(path.mid(prefix.size()));
    }
    co_return ids;
}

QCoro::Task<void> LocalCloudDocumentStore::remove(QString path)
{
    if (m_documents.erase(path) > 0)
        keep();
    co_return;
}
