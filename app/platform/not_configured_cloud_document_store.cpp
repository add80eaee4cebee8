/*
 * Fails each document operation with CloudServiceNotConfigured, whatever its arguments.
 */
#include "platform/not_configured_cloud_document_store.h"

#include "platform/cloud_service_not_configured.h"

namespace {
const std::string storeService = "The cloud document store";
}

QCoro::Task<std::optional<Json>> NotConfiguredCloudDocumentStore::get(QString)
{
    throw CloudServiceNotConfigured(storeService);
    // Not reached, but it makes the function a coroutine: the exception is kept in the task and
    // rethrown where the caller awaits it, not at the call.
    co_return std::nullopt;
}

QCoro::Task<void> NotConfiguredCloudDocumentStore::set(QString, Json, bool)
{
    throw CloudServiceNotConfigured(storeService);
    co_return;
}

QCoro::Task<QStringList> NotConfiguredCloudDocumentStore::list(QString)
{
    throw CloudServiceNotConfigured(storeService);
    co_return QStringList{};
}

QCoro::Task<void> NotConfiguredCloudDocumentStore::remove(QString)
{
    throw CloudServiceNotConfigured(storeService);
    co_return;
}
