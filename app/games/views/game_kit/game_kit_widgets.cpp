/*
 * Supplies the labels, star rows and chips that game views share, along with their text colours.
 * Labels take either a fixed QColor or a GameInk, a function that yields the colour, and both
 * kinds go through ThemedColor. StarRow and GameChip paint themselves and choose their theme
 * colours while painting, so a repaint is enough to bring them up to date.
 */
#include "games/views/game_kit/game_kit_widgets.h"

#include "games/views/game_kit/game_glyphs.h"
#include "ui/app_colors.h"
#include "ui/fonts.h"
#include "ui/material_icons.h"
#include "ui/themed_color.h"

#include <cmath>
#include <QFontMetricsF>
#include <QPainter>

namespace {

QLabel *bareGameLabel(const QString &text, const QFont &font, QWidget *parent)
{
    auto *label = new QLabel(text, parent);
    // Plain text keeps Qt from reading markup into a string that happens to look like it.
    label->setTextFormat(Qt::PlainText);
    label->setFont(font);
    // Inside a button a child takes the button's text role unless it names its own.
    label->setForegroundRole(QPalette::WindowText);
    return label;
}

} // namespace

QLabel *gameLabel(const QString &text, const QFont &font, const QColor &color, QWidget *parent)
{
    QLabel *label = bareGameLabel(text, font, parent);
    setGameLabelColor(label, color);
    return label;
}

QLabel *gameLabel(const QString &text, const QFont &font, GameInk color, QWidget *parent)
{
    QLabel *label = bareGameLabel(text, font, parent);
    setGameLabelColor(label, color);
    return label;
}

namespace {

QLabel *keyed(QLabel *label, const QString &key, bool wrap)
{
    label->setObjectName(key);
    label->setWordWrap(wrap);
    return label;
}

} // namespace

QLabel *keyedGameLabel(const QString &key, const QFont &font, const QColor &color, bool wrap)
{
    return keyed(gameLabel(QString(), font, color), key, wrap);
}

QLabel *keyedGameLabel(const QString &key, const QFont &font, GameInk color, bool wrap)
{
    return keyed(gameLabel(QString(), font, std::move(color)), key, wrap);
}

void setGameLabelColor(QLabel *label, const QColor &color)
{
    label->setForegroundRole(QPalette::WindowText);
    ThemedColor::fix(label, QPalette::WindowText, color);
}

void setGameLabelColor(QLabel *label, GameInk color)
{
    label->setForegroundRole(QPalette::WindowText);
    // Hands over the function rather than its present colour, unlike the fixed overload above.
    ThemedColor::follow(label, QPalette::WindowText, color);
}

StarRow::StarRow(int count, double size, QWidget *parent)
    : QWidget(parent)
    , m_count(count)
    , m_size(size)
{ }

void StarRow::setFilled(int filled)
{
    // Views may set the same count on each refresh without causing a repaint.
    if (filled == m_filled)
        return;
    m_filled = filled;
    update();
}

QSize StarRow::sizeHint() const
{
    // Each star gets 4 pixels of room: three stars of size 20 ask for 72 by 24. paintEvent() uses
    // the same step, so change both together.
    return QSize(int(m_count * (m_size + 4)), int(m_size + 4));
}

void StarRow::paintEvent(QPaintEvent *)
{
    QPainter painter(this);
    const double step = m_size + 4;
    // Centres the row in a wider widget: 72 pixels of stars in a width of 100 start at 14.
    const double left = (width() - m_count * step) / 2;
    const QColor empty = AppColors::pick(0xFF475569, 0xFFCBD5E1);
    for (int i = 0; i < m_count; ++i) {
        // A count above m_count fills the whole row, and a negative one fills none.
        const bool on = i < m_filled;
        MaterialIcons::paint(painter, QRectF(left + i * step, 0, step, height()),
            on ? GameGlyphs::star : GameGlyphs::starBorder, m_size, on ? QColor::fromRgba(gameGold) : empty);
    }
}

GameChip::GameChip(const QString &text, QColor color, char16_t icon, double fontSize, QWidget *parent)
    : QWidget(parent)
    , m_text(text)
    , m_color(color)
    , m_icon(icon)
    , m_fontSize(fontSize)
{
    setSizePolicy(QSizePolicy::Fixed, QSizePolicy::Fixed);
    // The ink depends on the theme, so a theme change has to repaint the chip.
    connect(&AppColors::instance(), &AppColors::changed, this, qOverload<>(&QWidget::update));
}

void GameChip::set(const QString &text, QColor color, char16_t icon)
{
    m_text = text;
    m_color = color;
    m_icon = icon;
    // The size policy is fixed, so the layout must ask for the new size hint or a longer text
    // would be cut off.
    updateGeometry();
    update();
}

QSize GameChip::sizeHint() const
{
    const QFontMetricsF metrics(Fonts::text(m_fontSize, 700));
    // Matches the steps in paintEvent(): at font size 12 the icon is 14 wide with a gap of 4, so
    // text starts at 10 + 18 = 28, and the 20 added below is 10 of padding on either side.
    const double iconWidth = m_icon ? m_fontSize + 6 : 0;
    return QSize(int(std::ceil(metrics.horizontalAdvance(m_text) + iconWidth + 20)), int(m_fontSize + 14));
}

void GameChip::paintEvent(QPaintEvent *)
{
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    QColor fill = m_color;
    fill.setAlphaF(0.15);
    painter.setPen(Qt::NoPen);
    painter.setBrush(fill);
    // A radius of half the height makes the ends full half circles.
    painter.drawRoundedRect(QRectF(rect()), height() / 2.0, height() / 2.0);
    const QColor ink = AppColors::ink(m_color.rgba());
    double x = 10;
    if (m_icon) {
        MaterialIcons::paint(painter, QRectF(x, 0, m_fontSize + 2, height()), m_icon, m_fontSize + 2, ink);
        x += m_fontSize + 6;
    }
    painter.setFont(Fonts::text(m_fontSize, 700));
    painter.setPen(ink);
    painter.drawText(QRectF(x, 0, width() - x, height()), Qt::AlignVCenter | Qt::AlignLeft, m_text);
}

GameInk accentInk(const QColor &accent)
{
    // The accent is captured by value, as the reference may be gone when the ink is asked for.
    return [accent] { return AppColors::ink(accent); };
}

QColor gameTextColor()
{
    // Picked at the call, so a stored result keeps the choice of that moment.
    return AppColors::pick(0xFFF1F5F9, 0xFF0F172A);
}

QColor gameMutedColor()
{
    return AppColors::pick(0xFF94A3B8, 0xFF64748B);
}
