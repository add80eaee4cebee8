#pragma once

class QString;

// The vault's paths reached from a trusted folder (the account folder) without following a link at
// any step below it: a link put in the vault would show or change a file outside it, and a pipe or
// device put there would hold its reader until something writes to it.
class VaultPath final
{
public:
    VaultPath() = delete;

    // A descriptor, closed by the caller, of the regular file at `path`, which lies inside `base`;
    // opened without waiting, so a pipe in its place is refused at once. Throws NotesFileError for a
    // missing file, a link or anything but a folder on the way, or anything but a regular file.
    static int openForReading(const QString &base, const QString &path);
    // The same, trusting only the file's own folder: for files at the top of the account folder and
    // files handed in from outside the vault.
    static int openForReading(const QString &path);
    // Throws NotesFileError when `dir`, `base` itself or inside it, or a folder between them is a
    // link or not a folder. Missing folders are fine: a write creates them.
    static void checkFolders(const QString &base, const QString &dir);
};
