/*
 * Assembles the header row from left to right: an optional back button, the title over the
 * subtitle, and optional round dots. The caller gets pointers to the parts it updates later, while
 * the widgets themselves belong to the bar. The bar starts without a parent, so the caller has to
 * place it in a layout or own it.
 */
#include "games/views/game_kit/campaign_header.h"

#include "games/views/game_kit/game_kit_widgets.h"
#include "models/level_tier.h"
#include "ui/fonts.h"
#include "ui/material_icons.h"
#include "widgets/round_dots.h"

#include <QHBoxLayout>
#include <QPushButton>
#include <QVBoxLayout>

CampaignHeader campaignHeader(const QString &keyPrefix, const QString &code, const QColor &accent,
    const std::function<void()> &onLeave, int rounds)
{
    CampaignHeader header;
    header.bar = new QWidget;
    auto *row = new QHBoxLayout(header.bar);
    row->setContentsMargins(0, 0, 0, 0);
    // An empty function means there is nowhere to go back to, so no button is made.
    if (onLeave) {
        auto *back = new QPushButton(QString(QChar(MaterialIcons::arrowBack)), header.bar);
        back->setObjectName(keyPrefix + QStringLiteral("_back"));
        back->setFont(Fonts::icons(22));
        back->setFlat(true);
        back->setCursor(Qt::PointingHandCursor);
        // With the bar as context, the connection ends when the bar is destroyed.
        QObject::connect(back, &QPushButton::clicked, header.bar, onLeave);
        row->addWidget(back);
    }
    auto *lines = new QVBoxLayout;
    lines->setSpacing(2);
    QLabel *title = gameLabel(code, Fonts::text(12, 800, 0.8), accentInk(accent), header.bar);
    title->setObjectName(keyPrefix + QStringLiteral("_title"));
    lines->addWidget(title);
    header.subtitle = gameLabel(QString(), Fonts::text(16, 700), gameTextColor(), header.bar);
    header.subtitle->setObjectName(keyPrefix + QStringLiteral("_subtitle"));
    header.subtitle->setWordWrap(true);
    lines->addWidget(header.subtitle);
    // The stretch gives the text all spare width and so pushes the dots to the right edge.
    row->addLayout(lines, 1);
    if (rounds > 0) {
        header.dots = new RoundDots(rounds, 0, accent, header.bar);
        header.dots->setObjectName(keyPrefix + QStringLiteral("_round_dots"));
        row->addWidget(header.dots);
    }
    return header;
}

QString campaignLevelLine(int level, bool boss)
{
    QString line = QStringLiteral("Level %1 · %2").arg(level).arg(label(levelTierOf(level)));
    if (boss)
        line += QStringLiteral(" · Boss");
    return line;
}
