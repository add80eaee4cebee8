#pragma once

#include "models/notes/incoming_file.h"

#include <QList>
#include <QMap>

// What the platform's picker copied into the staging folder, and what it refused.
struct PickedFiles
{
    QList<IncomingFile> files;
    QMap<QString, QString> rejected; // file name -> reason
};
