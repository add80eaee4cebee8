#pragma once

#include <optional>
#include <QString>

// One file handed over for import, as a rule waiting in the staging folder.
struct IncomingFile
{
    QString path;
    QString name; // as the user saw it when picking
    std::optional<QString> mimeType; // as the picker reported it

    bool operator==(const IncomingFile &) const = default;
};
