/*
 * Builds the quiz's buttons and their style sheets, starting each one in the muted, unfilled look
 * that a later styleQuizButton() call replaces.
 */
#include "games/views/quiz_level/quiz_style.h"

#include "games/views/game_kit/game_kit_widgets.h"
#include "ui/fonts.h"

#include <QPushButton>

using namespace Qt::StringLiterals;

QPushButton *quizButton(const QString &text, const QString &key)
{
    auto *button = new QPushButton(text);
    button->setObjectName(key);
    button->setFont(Fonts::text(18, 700));
    button->setMinimumHeight(52);
    button->setCursor(Qt::PointingHandCursor);
    styleQuizButton(button, gameMutedColor());
    return button;
}

void styleQuizButton(QPushButton *button, const QColor &color, bool filled)
{
    QColor tint = color;
    // Only the copy's alpha changes, so the border keeps the full colour; the HexArgb names carry
    // the alpha into the style sheet.
    tint.setAlphaF(filled ? 1.0 : 0.14);
    button->setStyleSheet(
        u"QPushButton { color: %1; background: %2; border: 2px solid %3; border-radius: 14px; padding: 8px; }"_s.arg(
            (filled ? QColor(Qt::white) : gameTextColor()).name(QColor::HexArgb), tint.name(QColor::HexArgb),
            color.name(QColor::HexArgb)));
}
