#pragma once

#include <optional>
#include <QByteArray>
#include <QString>

// The per-user key used when no Secret Service answers: a file readable by its owner alone
// (mode 0600) in a private folder (mode 0700) under the user's config folder.
class CredentialKeyFile final
{
public:
    static inline const QString fileName = QStringLiteral("credentials.key");

    CredentialKeyFile() = delete;

    static QString path();
    // None when the file is missing or unusable (logged).
    static std::optional<QByteArray> read();
    // Creates the key when the file is missing or does not hold one; none when that fails (logged).
    static std::optional<QByteArray> readOrCreate();
};
