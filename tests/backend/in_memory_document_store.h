#pragma once

#include "platform/cloud_document_store.h"

#include <map>

// The phone form's document store for tests: documents in memory; reachable can be turned off,
// and a hung store never answers.
class InMemoryDocumentStore final : public CloudDocumentStore
{
public:
    QCoro::Task<std::optional<Json>> get(QString path) override
    {
        check();
        const auto found = documents.find(path);
        co_return found == documents.end() ? std::nullopt : std::optional<Json>(found->second);
    }
    QCoro::Task<void> set(QString path, Json data, bool merge) override
    {
        check();
        Json &document = documents[path];
        if (!merge || !document.is_object())
            document = Json::object();
        for (const auto &item : data.items())
            document[item.key()] = item.value();
        co_return;
    }
    QCoro::Task<QStringList> list(QString collectionPath) override
    {
        check();
        QStringList ids;
        const QString prefix = collectionPath + QLatin1Char('/');
        for (const auto &[path, document] : documents) {
            if (path.startsWith(prefix) && !path.mid(prefix.size()).contains(QLatin1Char('/')))
                ids.append(path.mid(prefix.size()));
        }
        co_return ids;
    }
    QCoro::Task<void> remove(QString path) override
    {
        check();
        documents.erase(path);
        co_return;
    }

    std::map<QString, Json> documents;
    bool reachable = true;

private:
    void check() const
    {
        if (!reachable)
            throw std::runtime_error("unavailable: the store cannot be reached");
    }
};
