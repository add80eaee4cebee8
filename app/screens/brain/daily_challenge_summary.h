#pragma once

#include "models/cognitive_game_result.h"

#include <functional>
#include <QList>
#include <QMap>
#include <QWidget>

class CognitiveEngine;

// What the daily challenge shows once its last game is done.
class DailyChallengeSummary final : public QWidget
{
    Q_OBJECT

public:
    struct Content
    {
        bool bonus = false;
        QList<CognitiveGameResult> results;
        QMap<CognitiveGameType, int> levelChanges;
        // The completion reward; 0 when the day had already paid it.
        int rewardXp = 0;
        std::function<void()> onComplete;
    };

    DailyChallengeSummary(const CognitiveEngine &engine, Content content, QWidget *parent = nullptr);

    static int stars(int meanScore);
    // "Lvl 4 → 5  Level up!", "Lvl 4 → 3  Easing off" or "Lvl 4  Holding".
    static QString levelLine(int level, int change);
    struct SkillChip
    {
        CognitiveDomain domain;
        QString text;
    };
    // The skill-map chips: a domain's change since before the first result, or "<domain> new".
    static QList<SkillChip> skillChips(const CognitiveEngine &engine, const QList<CognitiveGameResult> &results);

private:
    static QWidget *buildSkillMapCard(const CognitiveEngine &engine, const QList<CognitiveGameResult> &results);
};
