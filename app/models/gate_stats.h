#pragma once

#include <QMap>
#include <QString>

// Today's gate opens and skips per program. Default-constructed it is the neutral value.
struct GateStats
{
    QMap<QString, int> opens; // unlocks granted through the gate
    QMap<QString, int> skips; // prompts left without opening

    int totalOpens() const { return sum(opens); }
    int totalSkips() const { return sum(skips); }

private:
    static int sum(const QMap<QString, int> &counts)
    {
        int total = 0;
        for (int count : counts)
            total += count;
        return total;
    }
};
