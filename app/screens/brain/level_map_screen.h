#pragma once

#include "models/cognitive_game_type.h"
#include "models/level_tier.h"

#include <array>
#include <functional>
#include <optional>
#include <QColor>
#include <QList>
#include <QWidget>

class HubCard;
class LevelMapCell;
class LevelProgress;
class QLabel;
class QScrollArea;
class SegmentBar;
class VorezController;

// The campaign map of one level game: the current level and the goal towards its boss level,
// the four tiers as tabs and the levels of the shown tier. It follows the controller and
// refreshes in place.
class LevelMapScreen final : public QWidget
{
    Q_OBJECT

public:
    using LevelBuilder = std::function<QWidget *(int level)>;

    LevelMapScreen(VorezController &controller, CognitiveGameType game, QColor accent, LevelBuilder builder,
        QWidget *parent = nullptr);

    void refresh();
    LevelTier shownTier() const;

    // The goal line; the rich form sets the boss level in bold.
    static QString goalText(int currentLevel, bool rich = false);
    static QString lockedText(int level);

private:
    QWidget *buildHeader();
    QWidget *buildTabs();
    QWidget *buildGroups();
    QWidget *buildLegend();
    void onLevelTap(int level);
    void selectTier(LevelTier tier);
    void scrollToCurrent();

    VorezController &m_controller;
    CognitiveGameType m_game;
    QColor m_accent;
    LevelBuilder m_builder;
    std::optional<LevelTier> m_selectedTier;

    QScrollArea *m_scroll = nullptr;
    QLabel *m_tierLabel = nullptr;
    QLabel *m_progressLabel = nullptr;
    QLabel *m_starsLabel = nullptr;
    QWidget *m_goalRow = nullptr;
    QLabel *m_goalLabel = nullptr;
    SegmentBar *m_goalBar = nullptr;
    QLabel *m_continueLabel = nullptr;
    std::array<HubCard *, 4> m_tabs{};
    std::array<QLabel *, 4> m_tabLabels{};
    std::array<QLabel *, 4> m_tabCounts{};
    QList<QWidget *> m_groups;
    QList<QLabel *> m_groupCounts;
    QList<LevelMapCell *> m_cells;
};
