#pragma once

#include "json.h"

#include <optional>
#include <QString>

// What reading a stored JSON object file found. A missing file leaves every field empty.
struct JsonObjectRead
{
    std::optional<Json> object;
    QString openError; // the system's text when the file is there but cannot be opened
    QString movedAside; // where a file that is not a JSON object now lies, kept for inspection
};

// Reads the file at `path` as one JSON object. A file that is not one is renamed aside (with
// ".corrupt-" and the clock's milliseconds) rather than left to be overwritten by the next save.
JsonObjectRead readJsonObjectFile(const QString &path);
