/*
 * Paints a button of glyph and label centred as one group, on a blue gradient with a shadow or,
 * when secondary, on a quiet outlined fill. The label is normally one line, elided to the room
 * beside the glyph; in wrapping mode the button's height depends on its width instead. Size and
 * paint code share the same font, room and wrapped-block helpers, so changes to the measurements
 * belong there and not in one caller.
 */
#include "custom_button.h"

#include "ui/app_colors.h"
#include "ui/fonts.h"
#include "ui/material_icons.h"

#include <cmath>
#include <QFontMetricsF>
#include <QGraphicsDropShadowEffect>
#include <QLinearGradient>
#include <QPainter>
#include <QPainterPath>

namespace {
constexpr int customButtonHeight = 54;
constexpr double buttonPaddingX = 20;
constexpr double buttonRadius = 16;
constexpr double buttonGlyphSize = 20;
constexpr double glyphGap = 10;

constexpr double wrappedPaddingY = 12;

QFont buttonLabelFont()
{
    return Fonts::text(16, 700, 0.2);
}

// The room beside the glyph that the label may take.
double buttonLabelRoom(int width)
{
    // A button 200 wide leaves 130: 40 goes to the paddings, 20 to the glyph and 10 to the gap.
    // Narrower than 70 it stays at zero.
    return qMax(0.0, width - 2 * buttonPaddingX - buttonGlyphSize - glyphGap);
}

// The label's block when it wraps into the room: each line centred.
QRectF wrappedLabelBox(const QFontMetricsF &metrics, double room, const QString &text)
{
    // The height of 1e6 stands for no limit, so the result tells how tall the wrapped text
    // becomes.
    return metrics.boundingRect(QRectF(0, 0, room, 1e6), Qt::TextWordWrap | Qt::AlignHCenter, text);
}
} // namespace

CustomButton::CustomButton(
    const QString &text, std::function<void()> onPressed, char16_t icon, bool isSecondary, QWidget *parent)
    : QAbstractButton(parent)
    , m_onPressed(std::move(onPressed))
    , m_icon(icon)
    , m_secondary(isSecondary)
{
    setText(text);
    setAccessibleName(text);
    setCursor(Qt::PointingHandCursor);
    setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Fixed);
    if (!m_secondary) {
        auto *shadow = new QGraphicsDropShadowEffect(this);
        shadow->setColor(QColor(0, 0x66, 0xFF, 77)); // 0xFF0066FF at 30 %
        shadow->setOffset(0, 4);
        shadow->setBlurRadius(14);
        setGraphicsEffect(shadow);
    }
    connect(this, &QAbstractButton::clicked, this, [this]() {
        // An empty callback is allowed; the clicked signal still reaches other listeners.
        if (m_onPressed)
            m_onPressed();
    });
    connect(&AppColors::instance(), &AppColors::changed, this, qOverload<>(&QWidget::update));
}

// The glyph's size is fixed, so a repaint will do and the layout is left alone.
void CustomButton::setGlyph(char16_t icon)
{
    m_icon = icon;
    update();
}

QColor CustomButton::contentColor() const
{
    // The blue gradient is dark in either theme: only the quiet fill turns light.
    return m_secondary ? AppColors::pick(0xFFFFFFFF, 0xFF0F172A) : QColor(Qt::white);
}

// Room for the whole label on one line, whether or not it wraps. Rounding up matters, as a lost
// fraction would elide the label: 70 plus a label of 80.3 gives 151.
QSize CustomButton::sizeHint() const
{
    const double label = QFontMetricsF(buttonLabelFont()).horizontalAdvance(text());
    return QSize(
        static_cast<int>(std::ceil(2 * buttonPaddingX + buttonGlyphSize + glyphGap + label)), customButtonHeight);
}

void CustomButton::setLabelWraps(bool wraps)
{
    if (wraps == m_wraps)
        return;
    m_wraps = wraps;
    // A fixed height would cap the button at one line.
    QSizePolicy policy = sizePolicy();
    policy.setVerticalPolicy(wraps ? QSizePolicy::Preferred : QSizePolicy::Fixed);
    // Layouts ask heightForWidth() only when the size policy carries this flag.
    policy.setHeightForWidth(wraps);
    setSizePolicy(policy);
    updateGeometry();
    update();
}

int CustomButton::heightForWidth(int width) const
{
    if (!m_wraps)
        return QAbstractButton::heightForWidth(width);
    const QFontMetricsF metrics(buttonLabelFont());
    const double block = wrappedLabelBox(metrics, buttonLabelRoom(width), text()).height();
    // A block 40 high gives 64 with its paddings, while one of 20 would give 44 and is raised to
    // the usual 54.
    return qMax(customButtonHeight, static_cast<int>(std::ceil(block + 2 * wrappedPaddingY)));
}

// Leaves out the label, so a narrow layout may squeeze the button to 60 wide and the text is
// elided or wrapped.
QSize CustomButton::minimumSizeHint() const
{
    return QSize(static_cast<int>(2 * buttonPaddingX + buttonGlyphSize), customButtonHeight);
}

void CustomButton::paintEvent(QPaintEvent *)
{
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    // Inset by half a pixel so that the one-pixel outline falls on whole pixels instead of
    // blurring over two.
    const QRectF box = QRectF(rect()).adjusted(0.5, 0.5, -0.5, -0.5);
    QPainterPath shape;
    shape.addRoundedRect(box, buttonRadius, buttonRadius);
    if (m_secondary) {
        QColor fill = AppColors::pick(0xFF1E293B, 0xFFF1F5F9);
        fill.setAlphaF(0.6F);
        painter.fillPath(shape, fill);
        painter.setPen(QPen(AppColors::overlay(0.12), 1));
        painter.drawPath(shape);
    } else {
        QLinearGradient gradient(box.topLeft(), box.bottomRight());
        gradient.setColorAt(0, QColor::fromRgba(0xFF1E6BFF));
        gradient.setColorAt(1, QColor::fromRgba(0xFF0047D4));
        painter.fillPath(shape, gradient);
    }
    if (isDown())
        painter.fillPath(shape, AppColors::overlay(0.2));

    const QFont font = buttonLabelFont();
    const QFontMetricsF metrics(font);
    const double room = buttonLabelRoom(width());
    const QColor color = contentColor();
    if (m_wraps) {
        const QRectF block = wrappedLabelBox(metrics, room, text());
        // Uses the width of the wrapped block, not the full room, so the glyph stands close to the
        // text. In a button 300 wide with a block of 150, the glyph starts at 60 and the text at
        // 90, which leaves 60 on the right too.
        const double left = (width() - buttonGlyphSize - glyphGap - block.width()) / 2;
        MaterialIcons::paint(painter, QRectF(left, 0, buttonGlyphSize, height()), m_icon, buttonGlyphSize, color);
        painter.setFont(font);
        painter.setPen(color);
        // The extra pixel of width keeps rounding from breaking the lines differently than when
        // they were measured.
        painter.drawText(QRectF(left + buttonGlyphSize + glyphGap, (height() - block.height()) / 2, block.width() + 1,
                             block.height()),
            Qt::TextWordWrap | Qt::AlignHCenter | Qt::AlignVCenter, text());
        return;
    }
    const QString label = metrics.elidedText(text(), Qt::ElideRight, room);
    // Measured after eliding, so a shortened label is still centred together with its glyph.
    const double contentWidth = buttonGlyphSize + glyphGap + metrics.horizontalAdvance(label);
    const double left = (width() - contentWidth) / 2;
    MaterialIcons::paint(painter, QRectF(left, 0, buttonGlyphSize, height()), m_icon, buttonGlyphSize, color);
    painter.setFont(font);
    painter.setPen(color);
    painter.drawText(
        QRectF(left + buttonGlyphSize + glyphGap, 0, contentWidth - buttonGlyphSize - glyphGap + 1, height()),
        Qt::AlignLeft | Qt::AlignVCenter, label);
}
