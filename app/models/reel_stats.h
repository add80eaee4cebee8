#pragma once

#include <QMap>
#include <QString>

// The phone's short-video counts for the last 30 days, exactly as its native service sends them
// (day -> app -> count). Default-constructed it holds no counts.
struct ReelStats
{
    QMap<QString, QMap<QString, int>> counts;

    bool sameAs(const ReelStats &other) const { return counts == other.counts; }
};
