#pragma once

#include "models/notes/vault_file.h"

#include <QList>
#include <QMap>
#include <QStringList>

// The outcome of one import.
struct ImportResult
{
    QList<VaultFile> saved; // in import order
    QStringList skipped; // duplicates left out at the user's choice
    QMap<QString, QString> failed; // picked name -> reason
};
