#pragma once

#include <QString>

// The XP level: level L begins at 100 x L x (L - 1) / 2 XP.
struct XpRank
{
    int level = 1;
    int levelStartXp = 0;
    int nextLevelXp = 100;
    int xp = 0; // never negative

    static XpRank of(int xp);
    // The rank a level earns: "Beginner" up to level 4, then "Focused", "Disciplined",
    // "Deep Worker" and, from level 35, "Vorez Master".
    static QString title(int level);
};
