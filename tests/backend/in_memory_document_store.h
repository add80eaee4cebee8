#pragma once

#include "platform/local_cloud_document_store.h"

#include <stdexcept>

// The phone form's document store for tests: the program's own store in memory, whose documents a
// test reads and writes directly and whose reach can be turned off.
class InMemoryDocumentStore final : public LocalCloudDocumentStore
{
public:
    QCoro::Task<std::optional<Json>> get(QString path) override
    {
        check();
        co_return co_await LocalCloudDocumentStore::get(path);
    }
    QCoro::Task<void> set(QString path, Json data, bool merge) override
    {
        check();
        co_await LocalCloudDocumentStore::set(path, data, merge);
    }
    QCoro::Task<QStringList> list(QString collectionPath) override
    {
        check();
        co_return co_await LocalCloudDocumentStore::list(collectionPath);
    }
    QCoro::Task<void> remove(QString path) override
    {
        check();
        co_await LocalCloudDocumentStore::remove(path);
    }

    std::map<QString, Json> &documents = stored();
    bool reachable = true;

private:
    void check() const
    {
        if (!reachable)
            throw std::runtime_error("unavailable: the store cannot be reached");
    }
};
