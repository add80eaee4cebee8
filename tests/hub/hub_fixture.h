#pragma once

#include "brain_fixture.h"
#include "games/views/game_kit/game_contract.h"
#include "navigation/navigator.h"

#include <memory>
#include <QAbstractButton>
#include <QLabel>
#include <QPointer>
#include <QWidget>

// A game that plays nothing: the test ends its runs with chosen results, through the real
// contract, so every caller's flow runs as it does with the real games.
class TestGame final : public QWidget
{

public:
    TestGame(CognitiveGameType type, GameParams params);

    GameContract contract;
    int starts = 1;

    // Ends the run with the score and the other values of a plain result; a campaign run passes
    // its stars.
    void finish(int score, double accuracy = 0.9, int reactionMs = 400, std::optional<int> stars = std::nullopt);

    // Puts test games in place of the real ones for the given types (all types when empty).
    static void registerAll();
    // Every test game made since registerAll, in order.
    static QList<QPointer<TestGame>> &made();
};

// The state object with a shown window whose navigator holds an empty home page.
class HubFixture : public BrainFixture
{
protected:
    void SetUp() override;
    void TearDown() override;

    static void settle();
    template <typename T = QWidget> T *find(const QString &key) const { return navigator->findChild<T *>(key); }
    QString textOf(const QString &key) const;
    void press(const QString &key) const;

    std::unique_ptr<QWidget> window;
    Navigator *navigator = nullptr;
};
