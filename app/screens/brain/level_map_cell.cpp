/*
 * Draws one level of the map as a button whose look follows from the player's progress. setState
 * turns the progress into a kind, a near flag and a star count, stores them and asks for a
 * repaint; paintEvent then works from the stored values alone and never looks at the progress
 * itself. A tap passes the level number on whatever the state, so the receiver decides whether the
 * level may open.
 */
#include "screens/brain/level_map_cell.h"

#include "games/views/game_kit/game_glyphs.h"
#include "games/views/game_kit/game_kit_widgets.h"
#include "models/level_progress.h"
#include "ui/app_colors.h"
#include "ui/fonts.h"
#include "ui/material_icons.h"
#include "widgets/icon_view.h"

#include <QPainter>

namespace {

QColor cellAlpha(QColor color, double alpha)
{
    color.setAlphaF(alpha);
    return color;
}

} // namespace

LevelMapCell::LevelMapCell(int level, QColor accent, std::function<void(int)> onTap, QWidget *parent)
    : QAbstractButton(parent)
    , m_level(level)
    , m_accent(accent)
{
    setObjectName(QStringLiteral("level_cell_%1").arg(level));
    // Painted below; as the button's text it is also what assistive technology reads.
    setText(QString::number(level));
    setCursor(Qt::PointingHandCursor);
    QSizePolicy policy(QSizePolicy::Expanding, QSizePolicy::Preferred);
    policy.setHeightForWidth(true);
    setSizePolicy(policy);
    // Each tenth level gets a trophy, a child widget made once and kept through all states; on the
    // other levels the pointer stays null, so its users check it.
    if (level % 10 == 0) {
        m_trophy = new IconView(MaterialIcons::emojiEvents, 14, QColor::fromRgba(gameGold), this);
        m_trophy->setObjectName(QStringLiteral("level_boss_%1").arg(level));
    }
    connect(this, &QAbstractButton::clicked, this, [this, onTap = std::move(onTap)] {
        if (onTap)
            onTap(m_level);
    });
}

// The order decides. A reached level without stars is current even when it is a boss, and a
// cleared boss counts as cleared, so level 20 is of kind boss just while it is neither reached nor
// cleared.
LevelMapCell::Kind LevelMapCell::kindOf(const LevelProgress &progress, int level)
{
    const bool cleared = progress.starsOn(level) >= 1;
    if (progress.isReached(level) && !cleared)
        return Kind::current;
    if (cleared)
        return Kind::cleared;
    return level % 10 == 0 ? Kind::boss : Kind::other;
}

// With level 7 as the current one, 8 and 9 are near while unreached, and 10 is not.
bool LevelMapCell::isNear(const LevelProgress &progress, int level)
{
    return !progress.isReached(level) && level <= progress.currentLevel() + 2;
}

void LevelMapCell::setState(const LevelProgress &progress, QColor tierColor)
{
    const Kind kind = kindOf(progress, m_level);
    const bool nearLevel = isNear(progress, m_level);
    const int stars = progress.starsOn(m_level);
    // An unchanged cell skips the repaint, which keeps a refresh of the whole map cheap. The tier
    // colour starts out invalid, so the first call with a valid colour gets through.
    if (kind == m_kind && nearLevel == m_near && stars == m_stars && tierColor == m_tierColor)
        return;
    m_kind = kind;
    m_near = nearLevel;
    m_stars = stars;
    m_tierColor = tierColor;
    if (m_trophy) {
        // Gold gives way to white on the accent fill of the current level. The trophy's place
        // depends on the kind as well as on the size, so it is set again here and not just on a
        // resize.
        m_trophy->setColor(m_kind == Kind::current ? QColor(Qt::white) : QColor::fromRgba(gameGold));
        placeTrophy();
    }
    update();
}

// Keeps the cell slightly taller than wide: 54 gives 60, the same shape as sizeHint.
int LevelMapCell::heightForWidth(int width) const
{
    return int(width / 0.9);
}

QSize LevelMapCell::sizeHint() const
{
    return QSize(54, 60);
}

void LevelMapCell::resizeEvent(QResizeEvent *)
{
    placeTrophy();
}

void LevelMapCell::placeTrophy()
{
    if (!m_trophy)
        return;
    const QSize size = m_trophy->sizeHint();
    // An unreached boss has its trophy centred above the number; in other states it moves to the
    // top left corner.
    if (m_kind == Kind::boss)
        m_trophy->setGeometry((width() - size.width()) / 2, height() / 2 - 22, size.width(), size.height());
    else
        m_trophy->setGeometry(4, 4, size.width(), size.height());
}

void LevelMapCell::paintEvent(QPaintEvent *)
{
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    const QColor gold = QColor::fromRgba(gameGold);
    const QColor neutral = AppColors::pick(0xFF334155, 0xFFCBD5E1);
    QColor fill;
    QColor border;
    QColor number;
    double borderWidth = 1;
    switch (m_kind) {
    case Kind::current:
        fill = m_accent;
        border = m_accent;
        number = Qt::white;
        break;
    case Kind::cleared:
        fill = cellAlpha(m_tierColor, 0.12);
        border = cellAlpha(m_tierColor, 0.5);
        number = gameTextColor();
        break;
    case Kind::boss:
        fill = cellAlpha(gold, 0.07);
        border = cellAlpha(gold, 0.55);
        number = AppColors::ink(gold);
        borderWidth = 1.5;
        break;
    case Kind::other:
        fill = cellAlpha(neutral, 0.15);
        border = cellAlpha(neutral, m_near ? 0.9 : 0.5);
        // Levels beyond the near ones are fainter, as far as each theme's fill leaves 3:1.
        number = cellAlpha(gameMutedColor(), m_near ? 1.0 : AppColors::isDark() ? 0.6 : 0.85);
        break;
    }
    // The stroke is centred on its path, so the box shrinks by half the pen, 0.75 for a boss, to
    // keep the border inside the widget.
    const QRectF box = QRectF(rect()).adjusted(borderWidth / 2, borderWidth / 2, -borderWidth / 2, -borderWidth / 2);
    painter.setPen(QPen(border, borderWidth));
    painter.setBrush(fill);
    painter.drawRoundedRect(box, 12, 12);

    const double middle = height() / 2.0;
    painter.setPen(number);
    painter.setFont(Fonts::text(17, 800));
    painter.drawText(QRectF(0, middle - 14, width(), 22), Qt::AlignCenter, text());
    // This strip starts where the number's box ends, 22 below middle - 14. Levels of kind other
    // leave it empty.
    const QRectF below(0, middle + 8, width(), 14);
    if (m_kind == Kind::current) {
        painter.setFont(Fonts::text(9, 800, 0.5));
        painter.drawText(below, Qt::AlignCenter, QStringLiteral("PLAY"));
    } else if (m_kind == Kind::boss) {
        painter.setFont(Fonts::text(9, 800, 0.5));
        painter.drawText(below, Qt::AlignCenter, QStringLiteral("BOSS"));
    } else if (m_kind == Kind::cleared) {
        const double step = 12;
        // Three slots of 12 are centred as a group: a cell 54 wide starts them at 9.
        const double left = (width() - 3 * step) / 2;
        for (int i = 0; i < 3; ++i)
            MaterialIcons::paint(painter, QRectF(left + i * step, below.top(), step, below.height()),
                i < m_stars ? GameGlyphs::star : GameGlyphs::starBorder, 11, i < m_stars ? gold : neutral);
    }
}
