/*
 * Builds the shared header row of a test: an optional back button, then the title above a status
 * label that the caller supplies and goes on updating.
 */
#include "games/views/adaptive_games/adaptive_top_bar.h"

#include "games/views/game_kit/close_game.h"
#include "games/views/game_kit/game_kit_widgets.h"
#include "ui/fonts.h"
#include "widgets/auth/auth_back_button.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QVBoxLayout>

QWidget *adaptiveTopBar(QWidget *game, const QString &keyPrefix, bool embedded, const QString &title,
    const QColor &titleColor, QLabel *status)
{
    auto *bar = new QWidget(game);
    auto *row = new QHBoxLayout(bar);
    row->setContentsMargins(0, 0, 0, 0);
    row->setSpacing(12);
    if (!embedded) {
        auto *back = new AuthBackButton([game] { closeGame(game); }, bar);
        back->setObjectName(keyPrefix + QStringLiteral("_back"));
        row->addWidget(back);
    }
    auto *titles = new QVBoxLayout;
    titles->setSpacing(2);
    titles->addWidget(gameLabel(title, Fonts::text(15, 800, 1.2), accentInk(titleColor), bar));
    // Renames the caller's label, replacing any object name it had.
    status->setObjectName(keyPrefix + QStringLiteral("_status"));
    titles->addWidget(status);
    // Joining the row makes the status label a child of the bar, so it is deleted with the bar.
    row->addLayout(titles, 1);
    return bar;
}
