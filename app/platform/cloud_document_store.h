#pragma once

#include "json.h"

#include <optional>
#include <QCoro/QCoroTask>
#include <QString>
#include <QStringList>

// The cloud document store of the phone form. Paths are "collection/doc[/collection/doc…]".
class CloudDocumentStore
{
public:
    virtual ~CloudDocumentStore() = default;

    // None when the document does not exist.
    virtual QCoro::Task<std::optional<Json>> get(QString path) = 0;
    // merge false replaces the document.
    virtual QCoro::Task<void> set(QString path, Json data, bool merge) = 0;
    // Ids of the documents of a collection.
    virtual QCoro::Task<QStringList> list(QString collectionPath) = 0;
    virtual QCoro::Task<void> remove(QString path) = 0;

    // The value the store replaces with its own time when it writes.
    static Json serverTimestamp() { return Json{{".sv", "timestamp"}}; }
};
