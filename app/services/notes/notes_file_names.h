#pragma once

#include <QString>
#include <QStringList>

// The folder name of an account: ASCII letters, digits, "_" and "-", at most 64, never empty.
QString accountDirName(const QString &key);
// A file name that is safe on disk, at most 120 bytes in UTF-8.
QString sanitizeFileName(const QString &name);
// The name, or "stem (n).ext", so that no taken name equals it, ignoring case.
QString uniqueDisplayName(const QString &name, const QStringList &taken);

// Names read from disk become paths only through these checks.
// One non-empty path segment of [A-Za-z0-9_-]: note and file ids, account folders.
bool isPlainSegment(QStringView name);
// A stored file name as the vault writes it: its own sanitised form, never "." or "..".
bool isSafeStoredName(const QString &name);
// The stored name of an imported file: sanitised, with "_" appended when it would collide with
// the vault's own files in the file's folder ("meta.json", "*.tmp", "*.partial").
QString storedNameFor(const QString &displayName);
// True when path lies strictly below base, compared after resolving "." and "..".
bool isInside(const QString &base, const QString &path);
