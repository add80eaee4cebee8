/*
 * Shows the campaign of one game as a header with the next goal, a row of tier tabs and the level
 * cells in blocks of ten. The constructor builds all widgets once with empty texts, and refresh
 * fills them from the controller's progress; it runs at the end of the constructor, on each change
 * the controller signals and after a tab is tapped. Blocks outside the shown tier are hidden, not
 * removed. Taps on cells and on the continue button meet in onLevelTap, which opens the game
 * through the builder or says what has to be cleared first.
 */
#include "screens/brain/level_map_screen.h"

#include "games/views/game_kit/game_kit_widgets.h"
#include "models/level_progress.h"
#include "navigation/navigator.h"
#include "screens/brain/hub_card.h"
#include "screens/brain/level_map_cell.h"
#include "screens/brain/segment_bar.h"
#include "state/guarded_task.h"
#include "state/vorez_controller.h"
#include "ui/app_colors.h"
#include "ui/fonts.h"
#include "ui/material_icons.h"
#include "widgets/centred_scroll.h"
#include "widgets/icon_view.h"

#include <QGridLayout>
#include <QHBoxLayout>
#include <QScrollArea>
#include <QScrollBar>
#include <QTimer>
#include <QVBoxLayout>

namespace {

// Used in the tabs' object names, so a changed tier label changes those names too.
QString tierKey(LevelTier tier)
{
    return label(tier).toLower();
}

// Cleared levels among the given ones.
int clearedBetween(const LevelProgress &progress, int first, int last)
{
    // Both ends are included, and one star is enough for a level to count as cleared.
    int count = 0;
    for (int level = first; level <= last; ++level)
        count += progress.starsOn(level) >= 1 ? 1 : 0;
    return count;
}

} // namespace

LevelMapScreen::LevelMapScreen(
    VorezController &controller, CognitiveGameType game, QColor accent, LevelBuilder builder, QWidget *parent)
    : QWidget(parent)
    , m_controller(controller)
    , m_game(game)
    , m_accent(accent)
    , m_builder(std::move(builder))
{
    setObjectName(QStringLiteral("level_map"));
    setAutoFillBackground(true);
    QPalette palette = this->palette();
    palette.setColor(QPalette::Window, AppColors::pick(0xFF0B1120, 0xFFF8FAFC));
    setPalette(palette);

    auto *outer = new QVBoxLayout(this);
    outer->setContentsMargins(0, 0, 0, 0);
    outer->setSpacing(0);
    auto *titleBar = new QWidget;
    auto *titleRow = new QHBoxLayout(titleBar);
    titleRow->setContentsMargins(12, 10, 12, 10);
    titleRow->addWidget(HubCard::iconButton(QStringLiteral("level_map_back"), MaterialIcons::arrowBack, 22, [this] {
        // Removes the route that holds this screen, wherever it is in the navigator. If the screen
        // is in no navigator or has no route, the tap does nothing.
        if (Navigator *navigator = Navigator::of(this)) {
            if (Route *route = navigator->routeOf(this))
                navigator->removeRoute(route);
        }
    }));
    auto *title = gameLabel(displayName(game), Fonts::text(18, 800), gameTextColor());
    title->setObjectName(QStringLiteral("level_map_title"));
    title->setAlignment(Qt::AlignCenter);
    titleRow->addWidget(title, 1);
    // Balances the 40 px back button on the other side, so the title sits near the middle of the
    // bar.
    titleRow->addSpacing(40);
    outer->addWidget(titleBar);

    auto *column = new QWidget;
    auto *layout = new QVBoxLayout(column);
    layout->setContentsMargins(0, 8, 0, 24);
    layout->setSpacing(16);
    layout->addWidget(buildHeader());
    layout->addWidget(buildTabs());
    layout->addWidget(buildGroups());
    layout->addWidget(buildLegend());
    layout->addStretch();
    m_scroll = centredScroll(column, 720);
    outer->addWidget(m_scroll, 1);

    // With this screen as the receiver, the connection ends when the screen is destroyed.
    connect(&m_controller, &ChangeNotifier::changed, this, &LevelMapScreen::refresh);
    if (!m_controller.xpWallet()) {
        // The coroutine gets the controller as a parameter, which is copied into its frame. A
        // capture would live in the lambda object, which is gone at the end of this block while
        // the refresh may still be waiting.
        const auto refreshWallet = [](VorezController *state) -> QCoro::Task<void> {
            auto refreshing = state->refreshXpWallet();
            co_await refreshing;
        };
        guarded(refreshWallet(&m_controller), QStringLiteral("[LevelMap] wallet error: "));
    }
    refresh();
    // The cells have no final positions during construction. The zero timer puts the scroll off
    // until control is back in the event loop, when the layout can have run.
    QTimer::singleShot(0, this, &LevelMapScreen::scrollToCurrent);
}

QWidget *LevelMapScreen::buildHeader()
{
    // The card serves as a surface here: it has no action, and without a focus policy the Tab key
    // passes over it to the real buttons.
    auto *card = new HubCard({});
    card->setObjectName(QStringLiteral("level_map_header"));
    card->setFocusPolicy(Qt::NoFocus);
    auto *column = new QVBoxLayout(card);
    column->setContentsMargins(18, 16, 18, 16);
    column->setSpacing(10);

    auto *top = new QHBoxLayout;
    auto *left = new QVBoxLayout;
    m_tierLabel = gameLabel(QString(), Fonts::text(12, 800, 0.8), gameMutedColor());
    m_tierLabel->setObjectName(QStringLiteral("level_map_tier"));
    left->addWidget(m_tierLabel);
    m_progressLabel = gameLabel(QString(), Fonts::text(24, 800), gameTextColor());
    m_progressLabel->setObjectName(QStringLiteral("level_map_progress"));
    left->addWidget(m_progressLabel);
    top->addLayout(left, 1);
    auto *right = new QVBoxLayout;
    m_starsLabel = gameLabel(QString(), Fonts::text(20, 800), accentInk(QColor::fromRgba(gameGold)));
    m_starsLabel->setObjectName(QStringLiteral("level_map_stars"));
    m_starsLabel->setAlignment(Qt::AlignRight);
    right->addWidget(m_starsLabel);
    auto *earned = gameLabel(QStringLiteral("earned"), Fonts::text(11, 600), gameMutedColor());
    earned->setAlignment(Qt::AlignRight);
    right->addWidget(earned);
    top->addLayout(right);
    column->addLayout(top);

    // The goal line and its bar share one widget so that refresh can hide both at once when all
    // levels are cleared.
    m_goalRow = new QWidget;
    auto *goal = new QVBoxLayout(m_goalRow);
    goal->setContentsMargins(0, 0, 0, 0);
    goal->setSpacing(8);
    auto *goalLine = new QHBoxLayout;
    goalLine->addWidget(new IconView(MaterialIcons::emojiEvents, 16, QColor::fromRgba(gameGold)));
    m_goalLabel = new QLabel;
    m_goalLabel->setObjectName(QStringLiteral("level_map_goal"));
    // goalText marks the boss level with bold tags, which this label has to render.
    m_goalLabel->setTextFormat(Qt::RichText);
    m_goalLabel->setFont(Fonts::text(13));
    setGameLabelColor(m_goalLabel, gameTextColor());
    goalLine->addWidget(m_goalLabel, 1);
    goal->addLayout(goalLine);
    m_goalBar = new SegmentBar(8, 4);
    goal->addWidget(m_goalBar);
    column->addWidget(m_goalRow);

    // The level is looked up at the tap rather than captured here, so the button follows the
    // progress made since the screen was built.
    auto *play = new HubCard([this] { onLevelTap(m_controller.levelProgress(m_game).currentLevel()); });
    play->setObjectName(QStringLiteral("level_map_continue"));
    play->setFill(m_accent);
    play->setFixedHeight(48);
    auto *playRow = new QHBoxLayout(play);
    playRow->addStretch();
    playRow->addWidget(new IconView(MaterialIcons::playArrow, 20, Qt::white));
    m_continueLabel = gameLabel(QString(), Fonts::text(15, 700), Qt::white);
    m_continueLabel->setObjectName(QStringLiteral("level_map_continue_label"));
    playRow->addWidget(m_continueLabel);
    playRow->addStretch();
    column->addWidget(play);
    return card;
}

QWidget *LevelMapScreen::buildTabs()
{
    auto *row = new QWidget;
    auto *layout = new QHBoxLayout(row);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(8);
    for (LevelTier tier : allLevelTiers()) {
        // The tier's numeric value is the index into the three tab arrays, and refresh uses the
        // same one. A new tier needs a value within their size.
        const auto index = std::size_t(tier);
        auto *tab = new HubCard([this, tier] { selectTier(tier); });
        tab->setObjectName(QStringLiteral("level_tab_") + tierKey(tier));
        auto *column = new QVBoxLayout(tab);
        column->setContentsMargins(8, 8, 8, 8);
        column->setSpacing(2);
        m_tabLabels[index] = gameLabel(QString(), Fonts::text(13, 800), accentInk(QColor::fromRgba(color(tier))));
        m_tabLabels[index]->setObjectName(tab->objectName() + QStringLiteral("_label"));
        m_tabLabels[index]->setAlignment(Qt::AlignCenter);
        column->addWidget(m_tabLabels[index]);
        m_tabCounts[index] = gameLabel(QString(), Fonts::text(11, 600), gameMutedColor());
        m_tabCounts[index]->setObjectName(tab->objectName() + QStringLiteral("_count"));
        m_tabCounts[index]->setAlignment(Qt::AlignCenter);
        column->addWidget(m_tabCounts[index]);
        m_tabs[index] = tab;
        layout->addWidget(tab, 1);
    }
    return row;
}

// Builds the blocks of all tiers up front, so changing the tab never creates widgets. Blocks and
// cells are appended in level order, and the rest of the class relies on it: level n is m_cells[n
// - 1], and block g holds the cells from g * 10 on.
QWidget *LevelMapScreen::buildGroups()
{
    auto *holder = new QWidget;
    auto *layout = new QVBoxLayout(holder);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(18);
    const int groups = LevelProgress::levelCount / 10;
    for (int group = 0; group < groups; ++group) {
        const int first = LevelProgress::firstOfBlock(group);
        const int last = LevelProgress::lastOfBlock(group);
        auto *box = new QWidget;
        box->setObjectName(QStringLiteral("level_group_%1").arg(group));
        auto *column = new QVBoxLayout(box);
        column->setContentsMargins(0, 0, 0, 0);
        column->setSpacing(8);
        auto *header = new QHBoxLayout;
        header->addWidget(
            gameLabel(QStringLiteral("Levels %1–%2").arg(first).arg(last), Fonts::text(13, 700), gameTextColor()));
        header->addStretch();
        auto *count = gameLabel(QString(), Fonts::text(12, 600), gameMutedColor());
        count->setObjectName(QStringLiteral("level_group_%1_count").arg(group));
        header->addWidget(count);
        m_groupCounts.append(count);
        column->addLayout(header);
        auto *grid = new QGridLayout;
        grid->setSpacing(8);
        for (int level = first; level <= last; ++level) {
            auto *cell = new LevelMapCell(level, m_accent, [this](int tapped) { onLevelTap(tapped); });
            m_cells.append(cell);
            // Five cells to a row: level 17 in the block that starts at 11 has offset 6, which
            // puts it in row 1, column 1, counted from 0.
            grid->addWidget(cell, (level - first) / 5, (level - first) % 5);
        }
        column->addLayout(grid);
        m_groups.append(box);
        layout->addWidget(box);
    }
    return holder;
}

QWidget *LevelMapScreen::buildLegend()
{
    auto *legend = new QWidget;
    legend->setObjectName(QStringLiteral("level_map_legend"));
    auto *row = new QHBoxLayout(legend);
    row->setContentsMargins(0, 0, 0, 0);
    row->setSpacing(14);
    auto *star = new QHBoxLayout;
    // No spacing here, so the gold star and the words after it read as one phrase in two colours.
    star->setSpacing(0);
    star->addWidget(gameLabel(QStringLiteral("★ "), Fonts::text(12, 700), QColor::fromRgba(gameGold)));
    star->addWidget(gameLabel(QStringLiteral("up to 3 per level"), Fonts::text(12), gameMutedColor()));
    row->addLayout(star);
    row->addWidget(gameLabel(QStringLiteral("🏆 boss: clears the block"), Fonts::text(12), gameMutedColor()));
    row->addWidget(gameLabel(QStringLiteral("Clear a level to open the next"), Fonts::text(12), gameMutedColor()));
    row->addStretch();
    return legend;
}

// Until a tab is tapped, the tier follows the current level and moves on with it; after that the
// chosen tier wins.
LevelTier LevelMapScreen::shownTier() const
{
    return m_selectedTier.value_or(levelTierOf(m_controller.levelProgress(m_game).currentLevel()));
}

// Reads the progress once, so the header, the tabs and the cells show the same state. It changes
// existing widgets and creates none, so it can run as often as the controller signals.
void LevelMapScreen::refresh()
{
    const LevelProgress progress = m_controller.levelProgress(m_game);
    const int current = progress.currentLevel();
    const LevelTier currentTier = levelTierOf(current);
    const QColor currentTierColor = QColor::fromRgba(color(currentTier));
    m_tierLabel->setText(label(currentTier).toUpper());
    setGameLabelColor(m_tierLabel, accentInk(currentTierColor));
    m_progressLabel->setText(
        progress.allCleared() ? QStringLiteral("All 100 levels cleared!") : QStringLiteral("Level %1").arg(current));
    m_starsLabel->setText(QStringLiteral("%1 ★").arg(progress.totalStars()));
    m_goalRow->setHidden(progress.allCleared());
    if (!progress.allCleared()) {
        const int boss = LevelProgress::lastOfBlock(LevelProgress::blockOf(current));
        m_goalLabel->setText(goalText(current, true));
        QList<QColor> segments;
        for (int level = LevelProgress::firstOfBlock(LevelProgress::blockOf(current)); level <= boss; ++level) {
            QColor segment = AppColors::pick(0xFF1F2937, 0xFFE2E8F0);
            // The order gives the colour: cleared, then current, then boss. With level 14 current
            // and 11 to 13 cleared, the bar has three segments in the tier colour, one in the
            // accent, five neutral and a faint gold one for 20. A current boss takes the accent,
            // not the gold.
            if (progress.starsOn(level) >= 1)
                segment = currentTierColor;
            else if (level == current)
                segment = m_accent;
            else if (level == boss) {
                segment = QColor::fromRgba(gameGold);
                segment.setAlphaF(0.35);
            }
            segments.append(segment);
        }
        m_goalBar->setColors(segments);
    }
    m_continueLabel->setText(QStringLiteral("Play level %1").arg(current));

    const LevelTier shown = shownTier();
    for (LevelTier tier : allLevelTiers()) {
        const auto index = std::size_t(tier);
        const int cleared = clearedBetween(progress, firstLevel(tier), lastLevel(tier));
        // Both bounds belong to the tier, hence the 1 added. When every level in it is cleared,
        // the label gets a tick.
        const int total = lastLevel(tier) - firstLevel(tier) + 1;
        m_tabLabels[index]->setText(label(tier) + (cleared == total ? QStringLiteral(" ✓") : QString()));
        m_tabCounts[index]->setText(QStringLiteral("%1/%2").arg(cleared).arg(total));
        QColor tint = QColor::fromRgba(color(tier));
        tint.setAlphaF(0.16);
        // No fill returns the tab to the plain card surface. setFill ignores an equal value, so
        // tabs that stay as they are do not repaint.
        m_tabs[index]->setFill(tier == shown ? std::optional<QColor>(tint) : std::nullopt);
    }
    const QColor shownColor = QColor::fromRgba(color(shown));
    // Turns the tier's level range into a range of blocks. Tiers have to start and end on block
    // borders; a block shared by two tiers would appear under both tabs.
    const int firstGroup = LevelProgress::blockOf(firstLevel(shown));
    const int lastGroup = LevelProgress::blockOf(lastLevel(shown));
    for (int group = 0; group < m_groups.size(); ++group) {
        const bool visible = group >= firstGroup && group <= lastGroup;
        m_groups[group]->setVisible(visible);
        // Cells in hidden blocks keep the state they last had. That is fine as long as a change of
        // tier goes through refresh, which updates them as their block is shown.
        if (!visible)
            continue;
        m_groupCounts[group]->setText(QStringLiteral("%1/10").arg(
            clearedBetween(progress, LevelProgress::firstOfBlock(group), LevelProgress::lastOfBlock(group))));
        // Block 2 covers the cells 20 to 29, which are levels 21 to 30.
        for (int i = group * 10; i < group * 10 + 10; ++i)
            m_cells[i]->setState(progress, shownColor);
    }
}

// The same sentence with or without bold tags, for labels that render them and places that need
// plain text. From level 17 it names boss level 20 with "3 levels to go", from 19 it says "1 level
// to go", and on level 20 itself nothing is left, so the wording changes.
QString LevelMapScreen::goalText(int currentLevel, bool rich)
{
    const auto bold
        = [rich](const QString &text) { return rich ? QStringLiteral("<b>") + text + QStringLiteral("</b>") : text; };
    const int boss = LevelProgress::lastOfBlock(LevelProgress::blockOf(currentLevel));
    const int left = boss - currentLevel;
    if (left == 0)
        return QStringLiteral("This is a ") + bold(QStringLiteral("boss level"))
            + QStringLiteral(": clear it to finish the block");
    return QStringLiteral("Next goal: ") + bold(QStringLiteral("boss level %1").arg(boss))
        + QStringLiteral(" · %1 %2 to go")
              .arg(left)
              .arg(left == 1 ? QStringLiteral("level") : QStringLiteral("levels"));
}

// Names the level directly before the tapped one, not the player's current level: a tap on 30 asks
// for 29 even if the player is on 12.
QString LevelMapScreen::lockedText(int level)
{
    return QStringLiteral("Clear level %1 to unlock level %2.").arg(level - 1).arg(level);
}

// Checks the progress at the moment of the tap, so a level opened since the last repaint is
// accepted. Without a navigator there is nowhere to show a page or a message, so the tap is
// dropped.
void LevelMapScreen::onLevelTap(int level)
{
    Navigator *navigator = Navigator::of(this);
    if (!navigator)
        return;
    if (m_controller.levelProgress(m_game).isReached(level)) {
        // Both an empty builder and a builder that returns null are allowed; the tap then opens
        // nothing.
        if (QWidget *game = m_builder ? m_builder(level) : nullptr)
            navigator->pushRoute(RouteKind::page, game);
        return;
    }
    // A message still up from an earlier tap gives way, so the text shown belongs to the level
    // tapped last.
    navigator->hideCurrentSnackBar();
    auto showing = navigator->showSnackBar(SnackBar{.text = lockedText(level), .durationMs = 2000});
    // Nothing here waits for the message to close.
    Q_UNUSED(showing);
}

void LevelMapScreen::selectTier(LevelTier tier)
{
    // The choice is stored first because refresh reads it through shownTier. It is not reset here,
    // so later progress no longer moves the shown tier.
    m_selectedTier = tier;
    refresh();
}

void LevelMapScreen::scrollToCurrent()
{
    const int current = m_controller.levelProgress(m_game).currentLevel();
    // Cells are stored from index 0, and value() gives null for an index out of range. A cell
    // whose block is hidden under another tab is not visible, and there is then nothing to scroll
    // to.
    LevelMapCell *cell = m_cells.value(current - 1);
    if (!cell || !cell->isVisible())
        return;
    // A cell already in full view at the top stays there: scrolling it to 35 % would only cut
    // the header above it.
    const int y = cell->mapTo(m_scroll->widget(), QPoint(0, 0)).y();
    QScrollBar *bar = m_scroll->verticalScrollBar();
    const int viewport = m_scroll->viewport()->height();
    if (y >= bar->value() && y + cell->height() <= bar->value() + viewport)
        return;
    // Leaves some cleared levels in view above the current one: with a viewport of 800 and a cell
    // at 1500, the bar goes to 1220 and the cell sits 280 below the top. The scroll bar clamps the
    // value to its range, so near either end the cell lands elsewhere.
    bar->setValue(y - int(viewport * 0.35));
}
