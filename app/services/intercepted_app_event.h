#pragma once

#include <QString>

// A blocked program launch as the blocking channel reports it.
struct InterceptedAppEvent
{
    QString name; // display name
    QString package; // program id

    bool operator==(const InterceptedAppEvent &) const = default;
};
