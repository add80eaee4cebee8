/*
 * Answers what notes and files have in common by forwarding to the record the entry holds.
 * isNote() has to choose the branch, because std::get throws for the alternative that is not held.
 */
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

QString VaultEntry::sortTitle(const Note &note)
{
    QString title = note.title.trimmed();
    // Each fallback runs only while the text is still empty: title "  " with body " Milk " sorts
    // as "milk".
    if (title.isEmpty())
        title = note.body.trimmed();
    if (title.isEmpty())
        title = note.preview();
    return title.toLower();
}

QString VaultEntry::sortTitle(const VaultFile &file)
{
    return file.displayName.toLower();
}
