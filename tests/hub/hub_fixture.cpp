#include "hub_fixture.h"

#include "games/views/game_kit/game_kit_widgets.h"
#include "games/views/game_kit/game_registry.h"
#include "shown_text.h"
#include "ui/app_colors.h"

#include <QCoreApplication>
#include <QLayout>

TestGame::TestGame(CognitiveGameType type, GameParams params)
    : contract(type, std::move(params))
{
    setObjectName(QStringLiteral("test_game_") + memberName(type));
}

void TestGame::finish(int score, double accuracy, int reactionMs, std::optional<int> stars)
{
    // XP is a whole-number division: a score of 640 gives 12, one below 50 gives 0.
    const CognitiveGameResult result{.gameType = contract.type(),
        .gameName = displayName(contract.type()),
        .gameCode = code(contract.type()),
        .score = score,
        .accuracy = accuracy,
        .meanReactionTimeMs = reactionMs,
        .difficultyLevel = contract.difficultyLevel(),
        .xpEarned = score / 50,
        .insight = QStringLiteral("Steady run.")};
    // Stays empty without stars, which marks a plain run.
    std::optional<CampaignFinish> campaign;
    if (stars)
        campaign = CampaignFinish{.stars = *stars,
            .timeMs = 30000,
            .outcome = LevelOutcome{.level = contract.campaignLevel().value_or(1),
                .stars = *stars,
                .requirement = QStringLiteral("Score 600 to clear")}};
    // The callback counts further runs; starts begins at 1 for the first.
    contract.finish(this, result, campaign, [this] { ++starts; });
}

void TestGame::registerAll()
{
    made().clear();
    for (CognitiveGameType type : allCognitiveGameTypes())
        GameRegistry::set(type, [type](const GameParams &params) {
            auto *game = new TestGame(type, params);
            made().append(game);
            return game;
        });
}

QList<QPointer<TestGame>> &TestGame::made()
{
    // A QPointer turns null when its game is deleted, so entries can be null.
    static QList<QPointer<TestGame>> games;
    return games;
}

void HubFixture::SetUp()
{
    BrainFixture::SetUp();
    window = std::make_unique<QWidget>();
    window->resize(900, 900);
    navigator = new Navigator(window.get());
    navigator->resize(window->size());
    navigator->setHome(new QWidget);
    window->show();
}

void HubFixture::TearDown()
{
    // The widgets go first, while the state they use still exists; settle then carries out their
    // pending deletions.
    window.reset();
    settle();
    GameRegistry::clear();
    TestGame::made().clear();
    AppColors::setDark(true);
    BrainFixture::TearDown();
}

void HubFixture::settle()
{
    QCoreApplication::processEvents();
    // processEvents can leave deleteLater requests waiting, so they are delivered here explicitly.
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
}

QString HubFixture::textOf(const QString &key) const
{
    return shownText(navigator, key);
}

void HubFixture::press(const QString &key) const
{
    auto *button = find<QAbstractButton>(key);
    // A failed ASSERT leaves only this helper; the calling test goes on.
    ASSERT_NE(button, nullptr) << key.toStdString();
    button->click();
}
