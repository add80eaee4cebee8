/*
 * Lays out the card shown before a campaign level and paints its frame. The constructor turns the
 * given Content into child widgets from top to bottom, leaving out the parts that are empty, and
 * ends with a start button that runs the caller's callback. Only the boss flag outlives
 * construction, because paintEvent needs it for the border. The static text helpers hold no state,
 * so a game can build its "best" text with them before it fills in the Content.
 */
#include "games/views/game_kit/level_intro_card.h"

#include "games/views/game_kit/game_glyphs.h"
#include "games/views/game_kit/game_kit_widgets.h"
#include "models/level_tier.h"
#include "ui/app_colors.h"
#include "ui/fonts.h"
#include "ui/material_icons.h"
#include "widgets/icon_view.h"

#include <QAbstractButton>
#include <QHBoxLayout>
#include <QPainter>
#include <QVBoxLayout>

namespace {

// The accent-filled start button of the card.
class IntroStartButton final : public QAbstractButton
{
public:
    IntroStartButton(QColor accent, std::function<void()> onStart)
        : m_accent(accent)
    {
        setText(QStringLiteral("Start"));
        setCursor(Qt::PointingHandCursor);
        setMinimumHeight(48);
        // The callback is moved into the connection and lives as long as the button. An empty one
        // makes the press do nothing instead of throwing.
        connect(this, &QAbstractButton::clicked, this, [onStart = std::move(onStart)] {
            if (onStart)
                onStart();
        });
    }

protected:
    void paintEvent(QPaintEvent *) override
    {
        QPainter painter(this);
        painter.setRenderHint(QPainter::Antialiasing);
        painter.setPen(Qt::NoPen);
        // White reads on the accent's ink, which in the light theme is its darker shade.
        painter.setBrush(AppColors::ink(m_accent));
        painter.drawRoundedRect(QRectF(rect()), 14, 14);
        const QFont font = Fonts::text(16, 700);
        const double textWidth = QFontMetricsF(font).horizontalAdvance(text());
        // Centres icon and text as one group: 26 is the 22 px icon and a 4 px gap. In a button 200
        // px wide with text of 44 px, the group starts at (200 - 44 - 26) / 2 = 65 and the text at
        // 91.
        const double left = (width() - textWidth - 26) / 2;
        MaterialIcons::paint(painter, QRectF(left, 0, 22, height()), MaterialIcons::playArrow, 22, Qt::white);
        painter.setFont(font);
        painter.setPen(Qt::white);
        // The 2 spare pixels leave room for a glyph that reaches slightly past its measured
        // advance.
        painter.drawText(QRectF(left + 26, 0, textWidth + 2, height()), Qt::AlignVCenter, text());
    }

private:
    QColor m_accent;
};

} // namespace

LevelIntroCard::LevelIntroCard(Content content, QWidget *parent)
    : QWidget(parent)
    , m_boss(content.isBoss)
{
    setObjectName(QStringLiteral("level_intro"));
    auto *column = new QVBoxLayout(this);
    column->setContentsMargins(20, 20, 20, 20);
    column->setSpacing(12);

    auto *top = new QHBoxLayout;
    auto *heading = gameLabel(LevelIntroCard::heading(content.level), Fonts::text(15, 800), accentInk(content.accent));
    heading->setObjectName(QStringLiteral("level_intro_heading"));
    top->addWidget(heading);
    if (content.isBoss) {
        auto *boss = new GameChip(QStringLiteral("BOSS LEVEL"), QColor::fromRgba(gameGold), MaterialIcons::emojiEvents);
        boss->setObjectName(QStringLiteral("level_intro_boss"));
        top->addWidget(boss);
    }
    top->addStretch();
    column->addLayout(top);

    // Without new rules there is no panel at all, so the column leaves no gap for it.
    if (!content.newRules.isEmpty()) {
        auto *panel = new QWidget;
        panel->setObjectName(QStringLiteral("level_intro_new"));
        // A plain QWidget does not paint its palette's Window colour as a child unless this is on;
        // without it the tint would not show.
        panel->setAutoFillBackground(true);
        QPalette palette = panel->palette();
        QColor tint = content.accent;
        tint.setAlphaF(0.12);
        palette.setColor(QPalette::Window, tint);
        panel->setPalette(palette);
        auto *rules = new QVBoxLayout(panel);
        rules->setContentsMargins(12, 10, 12, 10);
        auto *title = new QHBoxLayout;
        title->addWidget(new IconView(MaterialIcons::autoAwesome, 16, content.accent));
        auto *titleText
            = gameLabel(content.newRules.size() == 1 ? QStringLiteral("NEW RULE") : QStringLiteral("NEW RULES"),
                Fonts::text(12, 800), accentInk(content.accent));
        titleText->setObjectName(QStringLiteral("level_intro_new_title"));
        title->addWidget(titleText);
        title->addStretch();
        rules->addLayout(title);
        // The const view keeps the loop from detaching the shared list.
        for (const QString &rule : std::as_const(content.newRules)) {
            auto *line = gameLabel(rule, Fonts::text(13, 500), gameTextColor());
            line->setWordWrap(true);
            rules->addWidget(line);
        }
        column->addWidget(panel);
    }

    // Adds one row of icon and wrapping text, both held to the top so the icon stays beside the
    // first line of a long text. The label is returned so that a caller can name it, as the best
    // line does.
    const auto addLine = [column](char16_t icon, const QString &text, const QColor &iconColor, bool outlined = false) {
        auto *row = new QHBoxLayout;
        auto *iconView = new IconView(icon, 18, iconColor);
        iconView->setOutlined(outlined);
        row->addWidget(iconView, 0, Qt::AlignTop);
        auto *label = gameLabel(text, Fonts::text(13.5), gameTextColor());
        label->setWordWrap(true);
        label->setAlignment(Qt::AlignLeft | Qt::AlignTop);
        row->addWidget(label, 1);
        column->addLayout(row);
        return label;
    };
    for (const LevelIntroLine &line : std::as_const(content.lines))
        addLine(line.icon, line.text, gameMutedColor());
    if (content.best)
        addLine(MaterialIcons::emojiEvents, *content.best, QColor::fromRgba(gameGold), true)
            ->setObjectName(QStringLiteral("level_intro_best"));

    // Moves onStart out of `content`, so this has to stay its last use.
    auto *start = new IntroStartButton(content.accent, std::move(content.onStart));
    start->setObjectName(QStringLiteral("level_intro_start"));
    column->addWidget(start);
}

// Only the tier's label is put in upper case. The level is filled in before the label is appended,
// so a percent sign in the label could not be taken for a placeholder.
QString LevelIntroCard::heading(int level)
{
    return QStringLiteral("LEVEL %1 · ").arg(level) + label(levelTierOf(level)).toUpper();
}

// Only exactly 1 is singular, so 0 gives "0 stars".
QString LevelIntroCard::starCount(int stars)
{
    return QStringLiteral("%1 %2").arg(stars).arg(stars == 1 ? QStringLiteral("star") : QStringLiteral("stars"));
}

// The empty optional can go straight into Content::best, where it makes the card skip the row.
std::optional<QString> LevelIntroCard::bestStarsLine(int stars)
{
    if (stars <= 0)
        return std::nullopt;
    return QStringLiteral("Your best: ") + starCount(stars);
}

void LevelIntroCard::paintEvent(QPaintEvent *)
{
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    const double width = m_boss ? 2.5 : 1;
    painter.setPen(QPen(m_boss ? QColor::fromRgba(gameGold) : AppColors::pick(0xFF334155, 0xFFE2E8F0), width));
    painter.setBrush(AppColors::pick(0xFF111827, 0xFFFFFFFF));
    // The pen is centred on the outline, so the shape is drawn in by half its width: 1.25 px on
    // each side for a boss, 0.5 px otherwise. Without that the outer half of the border would be
    // cut off at the widget's edge.
    painter.drawRoundedRect(QRectF(rect()).adjusted(width / 2, width / 2, -width / 2, -width / 2), 18, 18);
}
