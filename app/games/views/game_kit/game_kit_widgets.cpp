#include "games/views/game_kit/game_kit_widgets.h"

#include "games/views/game_kit/game_glyphs.h"
#include "ui/app_colors.h"
#include "ui/fonts.h"
#include "ui/material_icons.h"

#include <cmath>
#include <QFontMetricsF>
#include <QPainter>

QLabel *gameLabel(const QString &text, const QFont &font, const QColor &color, QWidget *parent)
{
    auto *label = new QLabel(text, parent);
    label->setTextFormat(Qt::PlainText);
    label->setFont(font);
    setGameLabelColor(label, color);
    return label;
}

QLabel *keyedGameLabel(const QString &key, const QFont &font, const QColor &color, bool wrap)
{
    QLabel *label = gameLabel(QString(), font, color);
    label->setObjectName(key);
    label->setWordWrap(wrap);
    return label;
}

void setGameLabelColor(QLabel *label, const QColor &color)
{
    // Inside a button a child takes the button's text role unless it names its own.
    label->setForegroundRole(QPalette::WindowText);
    QPalette palette = label->palette();
    palette.setColor(QPalette::WindowText, color);
    label->setPalette(palette);
}

StarRow::StarRow(int count, double size, QWidget *parent)
    : QWidget(parent)
    , m_count(count)
    , m_size(size)
{ }

void StarRow::setFilled(int filled)
{
    if (filled == m_filled)
        return;
    m_filled = filled;
    update();
}

QSize StarRow::sizeHint() const
{
    return QSize(int(m_count * (m_size + 4)), int(m_size + 4));
}

void StarRow::paintEvent(QPaintEvent *)
{
    QPainter painter(this);
    const double step = m_size + 4;
    const double left = (width() - m_count * step) / 2;
    const QColor empty = AppColors::pick(0xFF475569, 0xFFCBD5E1);
    for (int i = 0; i < m_count; ++i) {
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
}

void GameChip::set(const QString &text, QColor color, char16_t icon)
{
    m_text = text;
    m_color = color;
    m_icon = icon;
    updateGeometry();
    update();
}

QSize GameChip::sizeHint() const
{
    const QFontMetricsF metrics(Fonts::text(m_fontSize, 700));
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
    painter.drawRoundedRect(QRectF(rect()), height() / 2.0, height() / 2.0);
    double x = 10;
    if (m_icon) {
        MaterialIcons::paint(painter, QRectF(x, 0, m_fontSize + 2, height()), m_icon, m_fontSize + 2, m_color);
        x += m_fontSize + 6;
    }
    painter.setFont(Fonts::text(m_fontSize, 700));
    painter.setPen(m_color);
    painter.drawText(QRectF(x, 0, width() - x, height()), Qt::AlignVCenter | Qt::AlignLeft, m_text);
}

QColor gameTextColor()
{
    return AppColors::pick(0xFFF1F5F9, 0xFF0F172A);
}

QColor gameMutedColor()
{
    return AppColors::pick(0xFF94A3B8, 0xFF64748B);
}
