#pragma once

#include "platform/cloud_document_store.h"

// The desktop form's document store: every operation fails at once.
class NotConfiguredCloudDocumentStore final : public CloudDocumentStore
{
public:
    QCoro::Task<std::optional<Json>> get(QString path) override;
    QCoro::Task<void> set(QString path, Json data, bool merge) override;
    QCoro::Task<QStringList> list(QString collectionPath) override;
    QCoro::Task<void> remove(QString path) override;
};
