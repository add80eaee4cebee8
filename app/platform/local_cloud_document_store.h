#pragma once

#include "platform/cloud_document_store.h"

#include <map>

// The phone form's document store on this machine, which has no phone platform: documents kept in
// memory for the run, the store's time written as local instant text where a write asks for it.
class LocalCloudDocumentStore : public CloudDocumentStore
{
public:
    QCoro::Task<std::optional<Json>> get(QString path) override;
    QCoro::Task<void> set(QString path, Json data, bool merge) override;
    QCoro::Task<QStringList> list(QString collectionPath) override;
    QCoro::Task<void> remove(QString path) override;

protected:
    std::map<QString, Json> &stored() { return m_documents; }

private:
    std::map<QString, Json> m_documents;
};
