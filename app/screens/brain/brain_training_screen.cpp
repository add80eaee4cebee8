/*
 * Shows the brain training hub and opens whatever the user taps. The constructor builds the cards
 * with blank texts, and refresh() then fills them from the controller, so it can be called again
 * at any time without rebuilding widgets. A tap on the daily card runs through
 * onDailyChallengeTap(), tapDaily() and openDailyChallenge(), with m_dailyBusy held until the
 * challenge closes. Feature and catalogue cards open their page directly through the Navigator and
 * do nothing when there is none.
 */
#include "screens/brain/brain_training_screen.h"

#include "games/views/game_kit/game_glyphs.h"
#include "games/views/game_kit/game_kit_widgets.h"
#include "games/views/game_kit/game_registry.h"
#include "navigation/navigator.h"
#include "screens/brain/brain_catalog.h"
#include "screens/brain/daily_challenge_screen.h"
#include "screens/brain/hub_card.h"
#include "screens/brain/level_map_screen.h"
#include "screens/feed/stellwick_feed_screen.h"
#include "services/cognitive_engine.h"
#include "state/guarded_task.h"
#include "state/vorez_controller.h"
#include "ui/app_colors.h"
#include "ui/fonts.h"
#include "ui/material_icons.h"
#include "widgets/centred_scroll.h"
#include "widgets/icon_view.h"

#include <QHBoxLayout>
#include <QPointer>
#include <QScrollArea>
#include <QVBoxLayout>

namespace {

constexpr QRgb hubDailyAccent = 0xFF6366F1;

// The text pointers refer to string literals, which live as long as the program, so copies of this
// struct need no ownership.
struct FeatureCard
{
    // Used as the card's object name, not shown to the user.
    const char16_t *key;
    const char16_t *tag;
    const char16_t *title;
    const char16_t *subtitle;
    QRgb accent;
    char16_t icon;
    // The game the card opens; none for the feed.
    std::optional<CognitiveGameType> game;
};

} // namespace

BrainTrainingScreen::BrainTrainingScreen(VorezController &controller, bool embedded, QWidget *parent)
    : QWidget(parent)
    , m_controller(controller)
    , m_embedded(embedded)
{
    setObjectName(QStringLiteral("brain_training_screen"));
    auto *column = new QWidget;
    auto *layout = new QVBoxLayout(column);
    layout->setContentsMargins(0, 20, 0, 24);
    layout->setSpacing(16);
    layout->addWidget(buildDailyCard());
    layout->addWidget(buildFeatureRow());

    auto *header = new QHBoxLayout;
    header->addWidget(gameLabel(QStringLiteral("All Games"), Fonts::text(18, 800), gameTextColor));
    header->addStretch();
    // Taken from the table size, so 12 rows read as "12 games" and the figure follows the table by
    // itself.
    auto *count = gameLabel(
        QStringLiteral("%1 games").arg(BrainCatalog::entries().size()), Fonts::text(13, 600), gameMutedColor);
    count->setObjectName(QStringLiteral("brain_games_count"));
    header->addWidget(count);
    layout->addLayout(header);

    auto *cards = new QVBoxLayout;
    cards->setSpacing(10);
    // Cards must be built once each and in ascending order, because every call appends one chip to
    // m_levelChips and refresh() matches chips to table rows by position.
    for (int i = 0; i < int(BrainCatalog::entries().size()); ++i)
        cards->addWidget(buildCatalogCard(i));
    layout->addLayout(cards);
    layout->addStretch();

    auto *outer = new QVBoxLayout(this);
    outer->setContentsMargins(0, 0, 0, 0);
    outer->addWidget(centredScroll(column, 720));
    // Must come after all the build methods: it writes through m_badge, m_description, m_xpChip
    // and m_button, which are null until buildDailyCard() has run.
    refresh();
}

QWidget *BrainTrainingScreen::buildDailyCard()
{
    // The whole card is the tap target. The chip that looks like a button, m_button, gets no
    // handler of its own here.
    auto *card = new HubCard([this] { onDailyChallengeTap(); });
    card->setObjectName(QStringLiteral("daily_challenge_card"));
    card->setTint(QColor::fromRgba(hubDailyAccent));
    auto *column = new QVBoxLayout(card);
    column->setContentsMargins(20, 18, 20, 18);
    column->setSpacing(10);

    auto *top = new QHBoxLayout;
    top->setSpacing(6);
    top->addWidget(new IconView(MaterialIcons::bolt, 14, QColor::fromRgba(0xFFA5B4FC)));
    // Starts empty, like the description and the two chips below; refresh() supplies the text for
    // the current daily state.
    m_badge = gameLabel(QString(), Fonts::text(11, 800, 0.6), [] { return AppColors::ink(0xFFA5B4FC); });
    m_badge->setObjectName(QStringLiteral("daily_badge"));
    top->addWidget(m_badge, 1);
    top->addWidget(new IconView(MaterialIcons::localFireDepartment, 22, QColor::fromRgba(0xFFF97316)));
    column->addLayout(top);
    column->addWidget(gameLabel(QStringLiteral("Daily Cognitive Challenge"), Fonts::text(21, 800), gameTextColor));
    m_description = gameLabel(QString(), Fonts::text(13.5), gameMutedColor);
    m_description->setObjectName(QStringLiteral("daily_description"));
    m_description->setWordWrap(true);
    column->addWidget(m_description);

    auto *bottom = new QHBoxLayout;
    m_xpChip = new GameChip(QString(), QColor::fromRgba(gameGold), MaterialIcons::bolt);
    m_xpChip->setObjectName(QStringLiteral("daily_xp"));
    bottom->addWidget(m_xpChip);
    bottom->addStretch();
    m_button = new GameChip(QString(), QColor::fromRgba(0xFFC7D2FE), GameGlyphs::arrowForward, 12);
    m_button->setObjectName(QStringLiteral("daily_button"));
    bottom->addWidget(m_button);
    column->addLayout(bottom);
    return card;
}

QWidget *BrainTrainingScreen::buildFeatureRow()
{
    static const FeatureCard features[] = {
        {u"feature_card_feed", u"NEW • SWIPE", u"Stellwick Feed", u"Swipe-up micro games. Reels for your brain.",
            0xFF22D3EE, GameGlyphs::swipeUp, std::nullopt},
        {u"feature_card_connections", u"DAILY PUZZLE", u"Stellwick Connections",
            u"Find 4 hidden groups. Share your result.", 0xFFA855F7, GameGlyphs::extension,
            CognitiveGameType::stellwickConnections},
    };
    auto *row = new QWidget;
    auto *layout = new QHBoxLayout(row);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(12);
    for (const FeatureCard &feature : features) {
        // The game is captured by value, so the handler does not depend on the loop variable once
        // the loop has ended.
        auto *card = new HubCard([this, game = feature.game] {
            // Looked up at the time of the tap, because the screen may not yet sit under a
            // navigator while it is being built.
            Navigator *navigator = Navigator::of(this);
            if (!navigator)
                return;
            // An empty game marks the feed card, which has its own screen and does not go through
            // the registry.
            if (!game) {
                navigator->pushRoute(RouteKind::page, new StellwickFeedScreen(m_controller));
                return;
            }
            GameParams params;
            params.controller = &m_controller;
            // The registry may return null for a game; then nothing is pushed and the hub stays as
            // it is.
            if (QWidget *view = GameRegistry::create(*game, params))
                navigator->pushRoute(RouteKind::page, view);
        });
        card->setObjectName(QString::fromUtf16(feature.key));
        card->setMinimumHeight(150);
        const QColor accent = QColor::fromRgba(feature.accent);
        auto *column = new QVBoxLayout(card);
        column->setContentsMargins(16, 14, 16, 14);
        column->setSpacing(6);
        auto *top = new QHBoxLayout;
        top->addWidget(new GameChip(QString::fromUtf16(feature.tag), accent, 0, 10));
        top->addStretch();
        top->addWidget(new IconView(feature.icon, 22, accent));
        column->addLayout(top);
        column->addStretch();
        column->addWidget(gameLabel(QString::fromUtf16(feature.title), Fonts::text(16, 800), gameTextColor));
        auto *subtitle = gameLabel(QString::fromUtf16(feature.subtitle), Fonts::text(12.5), gameMutedColor);
        subtitle->setWordWrap(true);
        // Caps the wrapped text at two lines: with a line spacing of 16 pixels the maximum height
        // is 32. This keeps a long subtitle from stretching its card.
        subtitle->setMaximumHeight(QFontMetrics(subtitle->font()).lineSpacing() * 2);
        column->addWidget(subtitle);
        // Equal stretch gives the feature cards equal shares of the row.
        layout->addWidget(card, 1);
    }
    return row;
}

QWidget *BrainTrainingScreen::buildCatalogCard(int index)
{
    // at() throws for an index outside the table instead of reading past its end.
    const BrainCatalogEntry &entry = BrainCatalog::entries().at(std::size_t(index));
    const QColor accent = QColor::fromRgba(entry.accent);
    // Captures the index rather than the row; openCatalogEntry() looks the row up again from the
    // same fixed table.
    auto *card = new HubCard([this, index] { openCatalogEntry(index); });
    card->setObjectName(QStringLiteral("game_card_") + code(entry.game));
    auto *row = new QHBoxLayout(card);
    row->setContentsMargins(14, 12, 14, 12);
    row->setSpacing(14);

    auto *tile = new QWidget;
    tile->setFixedSize(52, 52);
    tile->setAutoFillBackground(true);
    tile->setBackgroundRole(QPalette::Window);
    QPalette palette = tile->palette();
    QColor tint = accent;
    // The tile background is the accent at 14 percent opacity, which lets the full-strength icon
    // stand out on it.
    tint.setAlphaF(0.14);
    palette.setColor(QPalette::Window, tint);
    tile->setPalette(palette);
    auto *tileLayout = new QVBoxLayout(tile);
    tileLayout->setContentsMargins(0, 0, 0, 0);
    tileLayout->addWidget(new IconView(entry.icon, 26, accent), 0, Qt::AlignCenter);
    row->addWidget(tile);

    auto *lines = new QVBoxLayout;
    lines->setSpacing(3);
    auto *chip = new GameChip(QString(), gameMutedColor(), 0, 10);
    chip->setObjectName(QStringLiteral("game_chip_") + code(entry.game));
    // The position in this list is the chip's only link to its game, so chips must be appended in
    // table order.
    m_levelChips.append(chip);
    lines->addWidget(chip);
    lines->addWidget(gameLabel(displayName(entry.game), Fonts::text(16, 700), gameTextColor));
    lines->addWidget(gameLabel(QString::fromUtf16(entry.tag), Fonts::text(11, 700, 0.5),
        [accent = entry.accent] { return AppColors::ink(accent); }));
    auto *description = gameLabel(QString::fromUtf16(entry.description), Fonts::text(12.5), gameMutedColor);
    description->setWordWrap(true);
    description->setMaximumHeight(QFontMetrics(description->font()).lineSpacing() * 2);
    lines->addWidget(description);
    row->addLayout(lines, 1);
    row->addWidget(new IconView(MaterialIcons::playCircle, 34, accent));
    return card;
}

// Reads all state afresh and only changes texts, colours and icons. It relies on the widgets
// created in the constructor.
void BrainTrainingScreen::refresh()
{
    const DailyState state = dailyState(m_controller);
    m_badge->setText(dailyBadgeText(state));
    // The plan is built only when a round is on offer. Both notDone and bonusUnlocked show the
    // plan line; done shows the fixed sentence instead.
    m_description->setText(state == DailyState::done
            ? QStringLiteral("Nice work. Come back tomorrow, or play a bonus round now.")
            : planLine(m_controller.cognitiveEngine().buildDailyChallenge()));
    m_xpChip->set(dailyXpLabel(state), QColor::fromRgba(gameGold), MaterialIcons::bolt);
    m_button->set(dailyButtonLabel(state), QColor::fromRgba(0xFFC7D2FE),
        state == DailyState::done ? MaterialIcons::playCircle : GameGlyphs::arrowForward);
    for (int i = 0; i < m_levelChips.size(); ++i) {
        // Chip i belongs to table row i, as set up by the constructor's loop.
        const BrainCatalogEntry &entry = BrainCatalog::entries().at(std::size_t(i));
        m_levelChips[i]->set(chipText(m_controller, entry.game), gameMutedColor());
    }
}

// Whether the day is done is tested first, so an unlocked bonus has no effect on the result until
// the regular challenge is complete.
BrainTrainingScreen::DailyState BrainTrainingScreen::dailyState(const VorezController &controller)
{
    if (!controller.isDailyChallengeDone())
        return DailyState::notDone;
    return controller.isBonusChallengeUnlocked() ? DailyState::bonusUnlocked : DailyState::done;
}

// The switch has no default, which lets compilers that check enum switches warn when a new state
// is left out. The empty return after it covers values outside the enum.
QString BrainTrainingScreen::dailyBadgeText(DailyState state)
{
    switch (state) {
    case DailyState::notDone:
        return QStringLiteral("RECOMMENDED TODAY • 2 MIN");
    case DailyState::done:
        return QStringLiteral("COMPLETED TODAY ✓");
    case DailyState::bonusUnlocked:
        return QStringLiteral("BONUS ROUND UNLOCKED");
    }
    return {};
}

// The amounts are plain text and must agree with finishDailyChallenge(), which pays 100 for a
// regular round and 50 for a bonus round. Change both together.
QString BrainTrainingScreen::dailyXpLabel(DailyState state)
{
    switch (state) {
    case DailyState::notDone:
        return QStringLiteral("+100 BONUS XP");
    case DailyState::done:
        return QStringLiteral("BONUS ROUND +50 XP");
    case DailyState::bonusUnlocked:
        return QStringLiteral("+50 BONUS XP");
    }
    return {};
}

QString BrainTrainingScreen::dailyButtonLabel(DailyState state)
{
    switch (state) {
    case DailyState::notDone:
        return QStringLiteral("START");
    // In this state one tap both unlocks the bonus and opens it; see tapDaily(). In bonusUnlocked
    // the unlock already exists and the tap just opens the round.
    case DailyState::done:
        return QStringLiteral("BONUS");
    case DailyState::bonusUnlocked:
        return QStringLiteral("PLAY BONUS");
    }
    return {};
}

// Joins the game names with bullets, giving "Today: A • B • C • D, with two for X." The words
// "with two for" are fixed text and are not counted from the plan, so they hold only while the
// plan gives its priority domain two games.
QString BrainTrainingScreen::planLine(const DailyChallengePlan &plan)
{
    QStringList names;
    for (CognitiveGameType game : plan.games)
        names.append(displayName(game));
    return QStringLiteral("Today: ") + names.join(QStringLiteral(" • ")) + QStringLiteral(", with two for ")
        + label(plan.priorityDomain) + QLatin1Char('.');
}

QString BrainTrainingScreen::chipText(const VorezController &controller, CognitiveGameType game)
{
    const BrainCatalogEntry *entry = BrainCatalog::of(game);
    // Games with a level map show their campaign level as "LV 7"; the others show the adaptive
    // level as "LVL 7". The two numbers come from different controller calls. A game missing from
    // the catalogue takes the second form.
    if (entry && entry->mapAccent)
        return QStringLiteral("%1 • LV %2").arg(code(game)).arg(controller.levelProgress(game).currentLevel());
    return QStringLiteral("%1 • LVL %2").arg(code(game)).arg(controller.levelFor(game));
}

void BrainTrainingScreen::onDailyChallengeTap()
{
    // Taps are dropped while an earlier one is still in progress, or while a game that
    // gamesReady() requires is not registered.
    if (m_dailyBusy || !DailyChallengeScreen::gamesReady())
        return;
    // Set before the task is created, because a QCoro task starts running at once. Without a
    // navigator it can clear the flag before the call returns, and setting it afterwards would
    // then leave the card blocked.
    m_dailyBusy = true;
    guarded(tapDaily(), QStringLiteral("[BrainTraining] daily challenge error: "));
}

QCoro::Task<void> BrainTrainingScreen::tapDaily()
{
    // Read once, before the unlock changes the controller's state, and reused below to choose the
    // kind of round.
    const DailyState state = dailyState(m_controller);
    if (state == DailyState::done) {
        // The screen may be destroyed while the coroutine is suspended, so the pointer is checked
        // before any member is used again.
        const QPointer<BrainTrainingScreen> alive(this);
        auto unlocking = m_controller.setBonusChallengeUnlocked(true);
        co_await unlocking;
        if (!alive)
            co_return;
        // The screen may have left its navigator during the wait. The busy flag is released and
        // the card redrawn, so a later tap starts from the stored state.
        if (!Navigator::of(this)) {
            m_dailyBusy = false;
            refresh();
            co_return;
        }
    }
    // Anything but notDone means a bonus round. After the unlock above, the local state is still
    // done, so it correctly passes true.
    auto opening = openDailyChallenge(state != DailyState::notDone);
    co_await opening;
}

// Keeps m_dailyBusy set for as long as the challenge is open. Each path on which the screen
// survives clears the flag, otherwise the card would ignore later taps.
QCoro::Task<void> BrainTrainingScreen::openDailyChallenge(bool bonus)
{
    const QPointer<BrainTrainingScreen> alive(this);
    Navigator *navigator = Navigator::of(this);
    if (!navigator) {
        m_dailyBusy = false;
        co_return;
    }
    auto closing = navigator->push(new DailyChallengeScreen(m_controller, bonus));
    // Resumes when the challenge's route closes, whether it was finished or quit.
    co_await closing;
    if (!alive)
        co_return;
    m_dailyBusy = false;
    // The round may have changed the daily state and the levels, so both the daily card and the
    // chips are reread.
    refresh();
}

void BrainTrainingScreen::openCatalogEntry(int index)
{
    Navigator *navigator = Navigator::of(this);
    if (!navigator)
        return;
    const BrainCatalogEntry &entry = BrainCatalog::entries().at(std::size_t(index));
    VorezController *controller = &m_controller;
    // A map colour marks a campaign game, which opens its level map first. For example,
    // objectTracking opens the map and each level then gets a count of 4, while sart starts
    // directly with a count of 45.
    if (entry.mapAccent) {
        // Copied for the callback below, which runs later, when a level is chosen. It holds the
        // controller pointer and these values but not the hub itself.
        const CognitiveGameType game = entry.game;
        const std::optional<int> count = entry.count;
        navigator->pushRoute(RouteKind::page,
            new LevelMapScreen(
                m_controller, game, QColor::fromRgba(*entry.mapAccent), [controller, game, count](int level) {
                    GameParams params;
                    params.controller = controller;
                    params.campaignLevel = level;
                    params.count = count;
                    return GameRegistry::create(game, params);
                }));
        return;
    }
    GameParams params;
    params.controller = controller;
    params.count = entry.count;
    // The reused name refers to the new view here. A null view means there is nothing to push.
    if (QWidget *game = GameRegistry::create(entry.game, params))
        navigator->pushRoute(RouteKind::page, game);
}
