#pragma once

#include "json.h"

#include <QDateTime>
#include <QString>

// One line of the XP wallet's history, as the back end lists it.
struct XpHistoryEntry
{
    QString kind;
    QString item;
    int amount = 0;
    QDateTime at; // local; now when the back end's time is missing or unparsable

    static XpHistoryEntry fromJson(const Json &object);
};
