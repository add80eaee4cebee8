#pragma once

#include <QString>
#include <QStringList>

// The icon keys of folders. Each key names an icon of the rounded symbol set the views draw with.
class FolderIcons final
{
public:
    FolderIcons() = delete;

    static const QStringList &keys(); // in table order, "folder" first
    // The key itself when the table has it, else "folder".
    static QString normalize(const QString &key);
    // The symbol name of the key's icon, else that of "folder".
    static QString of(const QString &key);
};
