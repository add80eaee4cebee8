#include "models/notes/vault_entry.h"

QString VaultEntry::id() const
{
    return isNote() ? note().id : file().id;
}

std::optional<QString> VaultEntry::folderId() const
{
    return isNote() ? note().folderId : file().folderId;
}

bool VaultEntry::pinned() const
{
    return isNote() ? note().pinned : file().pinned;
}

qint64 VaultEntry::createdAt() const
{
    return isNote() ? note().createdAt : file().createdAt;
}

qint64 VaultEntry::updatedAt() const
{
    return isNote() ? note().updatedAt : file().updatedAt;
}

std::optional<qint64> VaultEntry::trashedAt() const
{
    return isNote() ? note().trashedAt : file().trashedAt;
}

QString VaultEntry::sortTitle() const
{
    if (!isNote())
        return file().displayName.toLower();
    const Note &n = note();
    QString title = n.title.trimmed();
    if (title.isEmpty())
        title = n.body.trimmed();
    if (title.isEmpty())
        title = n.preview();
    return title.toLower();
}
