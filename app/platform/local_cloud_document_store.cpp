#include "platform/local_cloud_document_store.h"

#include "clock.h"
#include "models/instant_text.h"

QCoro::Task<std::optional<Json>> LocalCloudDocumentStore::get(QString path)
{
    const auto found = m_documents.find(path);
    co_return found == m_documents.end() ? std::nullopt : std::optional<Json>(found->second);
}

QCoro::Task<void> LocalCloudDocumentStore::set(QString path, Json data, bool merge)
{
    Json &document = m_documents[path];
    if (!merge || !document.is_object())
        document = Json::object();
    if (!data.is_object())
        co_return;
    for (const auto &item : data.items())
        document[item.key()]
            = item.value() == serverTimestamp() ? Json(json::str(toInstantText(Clock::now()))) : item.value();
}

QCoro::Task<QStringList> LocalCloudDocumentStore::list(QString collectionPath)
{
    QStringList ids;
    const QString prefix = collectionPath + QLatin1Char('/');
    for (const auto &entry : m_documents) {
        const QString &path = entry.first;
        if (path.startsWith(prefix) && !path.mid(prefix.size()).contains(QLatin1Char('/')))
            ids.append(path.mid(prefix.size()));
    }
    co_return ids;
}

QCoro::Task<void> LocalCloudDocumentStore::remove(QString path)
{
    m_documents.erase(path);
    co_return;
}
