#pragma once

#include "platform/cloud_document_store.h"

#include <map>
#include <QThreadPool>

// The phone form's document store on this machine, which has no phone platform. Like a phone's
// store it keeps every user's documents across sign-outs and restarts: given a file, it reads the
// documents back from it and rewrites it after each change (in a worker, in the order of the
// changes); without one it keeps them for the run. The store's time is written as local instant
// text where a write asks for it.
class LocalCloudDocumentStore : public CloudDocumentStore
{
public:
    static inline const QString fileName = QStringLiteral("cloud_documents.json");

    LocalCloudDocumentStore() = default;
    explicit LocalCloudDocumentStore(QString filePath);
    // Waits for the writes still queued, so a change made before is on disk.
    ~LocalCloudDocumentStore() override;

    QCoro::Task<std::optional<Json>> get(QString path) override;
    QCoro::Task<void> set(QString path, Json data, bool merge) override;
    QCoro::Task<QStringList> list(QString collectionPath) override;
    QCoro::Task<void> remove(QString path) override;

protected:
    std::map<QString, Json> &stored() { return m_documents; }

private:
    void load();
    void keep();

    std::map<QString, Json> m_documents;
    QString m_path;
    QThreadPool m_writer; // one thread: the last write carries the last change
};
