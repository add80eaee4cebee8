#pragma once

#include <functional>

class QColor;
class QLabel;
class QString;
class QWidget;
class RoundDots;

// The header row every campaign game opens with: the back arrow ("<prefix>_back"; left out when
// there is nothing to leave, as in an embedded game), the game's code line in its accent
// ("<prefix>_title") over the subtitle the game keeps current ("<prefix>_subtitle"), and, for a
// game played in rounds, its round dots ("<prefix>_round_dots").
struct CampaignHeader
{
    QWidget *bar = nullptr;
    QLabel *subtitle = nullptr;
    RoundDots *dots = nullptr; // null without rounds
};

CampaignHeader campaignHeader(const QString &keyPrefix, const QString &code, const QColor &accent,
    const std::function<void()> &onLeave, int rounds = 0);

// The subtitle's level part: "Level 12 · <tier>", with " · Boss" on a boss level.
QString campaignLevelLine(int level, bool boss);
