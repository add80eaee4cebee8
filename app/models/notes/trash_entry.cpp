/*
 * Gives trashed folders and items a common trash time, read from whichever one the entry holds.
 */
#include "models/notes/trash_entry.h"

qint64 TrashEntry::trashedAt() const
{
    if (isFolder())
        return folder().folder.trashedAt.value_or(0);
    return item().entry.trashedAt().value_or(0);
}
