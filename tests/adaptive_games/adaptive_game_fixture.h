#pragma once

#include "../levels/support/scripted_random.h"
#include "brain_fixture.h"
#include "games/views/game_kit/game_params.h"
#include "navigation/navigator.h"

#include <memory>
#include <QAbstractButton>
#include <QLabel>
#include <QWidget>

// The started state object and a shown window whose navigator holds a home page, so a game opens
// as a page over it and shows its result sheet as the hub's games do.
class AdaptiveGameFixture : public BrainFixture
{
protected:
    void SetUp() override;
    void TearDown() override;

    // Pushes the game as a page.
    template <typename Game> Game *open(Game *game)
    {
        navigator->pushRoute(RouteKind::page, game);
        settle();
        return game;
    }
    GameParams params(std::optional<int> level = std::nullopt) const;

    static void settle();
    template <typename T = QWidget> T *find(const QString &key) const { return navigator->findChild<T *>(key); }
    QString textOf(const QString &key) const;
    // A mouse press (no release) in the middle of the widget, or at a point inside it.
    void pressOn(const QString &key, std::optional<QPoint> at = std::nullopt) const;
    // A click on a button of the result sheet.
    void press(const QString &key) const;
    void advance(qint64 ms);
    bool sheetShown() const;

    std::unique_ptr<QWidget> window;
    Navigator *navigator = nullptr;
};
