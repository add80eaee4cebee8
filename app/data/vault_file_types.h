#pragma once

#include "models/notes/vault_file_kind.h"

#include <optional>
#include <QByteArray>
#include <QString>

struct VaultFileType
{
    QString mimeType;
    VaultFileKind kind = VaultFileKind::other;

    bool operator==(const VaultFileType &) const = default;
};

// Media types and kinds of stored files, and byte counts written for people.
class VaultFileTypes final
{
public:
    VaultFileTypes() = delete;

    // By extension, then the reported type, then the first bytes (at most 16 are looked at).
    static VaultFileType detect(const QString &name, const std::optional<QString> &reportedMime = std::nullopt,
        const std::optional<QByteArray> &head = std::nullopt);
    // The extension table alone (lower-case key); none when the table lacks it.
    static std::optional<VaultFileType> forExtension(const QString &extension);
    // The type is used unchanged; callers pass lower case.
    static VaultFileKind kindForMime(const QString &mime);
    static QString formatSize(qint64 bytes);
};
