#pragma once

#include <optional>
#include <QCoro/QCoroTask>
#include <QString>

// A credential kept in the settings store in protected form. A plain value found there is used
// and written back protected; a protected value that can no longer be unprotected reads as none.
class StoredCredential final
{
public:
    StoredCredential() = delete;

    static QCoro::Task<std::optional<QString>> read(QString key);
    // False when the value could not be protected or written; nothing plain is stored then.
    static QCoro::Task<bool> write(QString key, QString value);
};
