#pragma once

// The XP level: level L begins at 100 x L x (L - 1) / 2 XP.
struct XpRank
{
    int level = 1;
    int levelStartXp = 0;
    int nextLevelXp = 100;
    int xp = 0; // never negative

    static XpRank of(int xp);
};
