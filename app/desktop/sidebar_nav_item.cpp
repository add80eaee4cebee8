/*
 * Paints one sidebar entry by hand and keeps its selection, fill animation and countdown in step.
 * The checked state of the button is the selection: setSelected() changes it, then recolours the
 * icon and animates m_fillColor, which paintEvent() draws. A click changes nothing here, because
 * nextCheckState() is empty; the owner has to answer the clicked signal by calling setSelected().
 * The countdown replaces the key hint at the right edge, and the label takes the width that is
 * left.
 */
#include "desktop/sidebar_nav_item.h"

#include "desktop/sidebar_text.h"
#include "ui/app_colors.h"
#include "ui/fonts.h"
#include "ui/tabular_figures.h"
#include "widgets/desk/desk.h"
#include "widgets/nav_icon.h"

#include <cmath>
#include <QPainter>
#include <QPainterPath>
#include <QPaintEvent>
#include <QVariantAnimation>

namespace {
constexpr int itemHeight = 42;
constexpr double navPaddingX = 9;
constexpr double navRadius = 10;
constexpr double navGlyphSize = 20;
constexpr double navIconGap = 10;
constexpr double hintGap = 6;
constexpr double chipPaddingX = 7;
constexpr double chipPaddingY = 2;

QFont navLabelFont(bool selected)
{
    return Fonts::text(13.5, selected ? 700 : 500);
}
QFont hintFont()
{
    return Fonts::text(11);
}
QFont chipFont()
{
    return Fonts::text(11.5, 700);
}

QColor selectedFill()
{
    QColor color = Desk::primary();
    color.setAlphaF(AppColors::isDark() ? 0.16f : 0.09f);
    return color;
}

QColor chipText()
{
    return AppColors::pick(0xFF38BDF8, 0xFF0369A1);
}

// Measures with the same font and TabularFigures helper that paint the chip, so the box fits its
// text. A text 40 wide gives a chip 54 wide, with 7 of padding on either side.
QSizeF chipSize(const QString &text)
{
    const QFontMetricsF metrics(chipFont());
    return QSizeF(TabularFigures::width(chipFont(), text) + 2 * chipPaddingX, metrics.height() + 2 * chipPaddingY);
}
} // namespace

SidebarNavItem::SidebarNavItem(NavGlyph glyph, const QString &label, int pageIndex, QWidget *parent)
    : QAbstractButton(parent)
    , m_label(label)
    , m_keyHint(SidebarText::keyHint(pageIndex))
    , m_icon(new NavIcon(glyph, Desk::mutedText(), static_cast<int>(navGlyphSize), this))
    , m_fill(new QVariantAnimation(this))
{
    // The icon is a child widget lying on the button; this lets presses and hovering reach the
    // button underneath.
    m_icon->setAttribute(Qt::WA_TransparentForMouseEvents);
    // Centres the glyph vertically in the fixed height: (42 - 20) / 2 puts its top at 11.
    m_icon->move(static_cast<int>(navPaddingX), (itemHeight - static_cast<int>(navGlyphSize)) / 2);
    setCheckable(true);
    setCursor(Qt::PointingHandCursor);
    setFocusPolicy(Qt::TabFocus);
    setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Fixed);
    setAccessibleDescription(SidebarText::spokenKeyHint(pageIndex));
    m_fill->setDuration(200);
    // Each animation step stores its colour in m_fillColor, the only fill paintEvent() reads.
    connect(m_fill, &QVariantAnimation::valueChanged, this, [this](const QVariant &value) {
        m_fillColor = value.value<QColor>();
        update();
    });
    // A theme change repaints at once; only a change of selection animates.
    connect(&AppColors::instance(), &AppColors::changed, this, [this] {
        // Stopped before the new colour is set; a running animation would otherwise go on writing
        // colours blended for the old theme.
        m_fill->stop();
        m_fillColor = fillTarget();
        m_icon->setColor(iconColor());
        update();
    });
    updateAccessibleName();
}

void SidebarNavItem::setSelected(bool selected)
{
    // Setting the same selection again must not restart the animation.
    if (selected == isChecked())
        return;
    // Comes first, since iconColor() and fillTarget() both read the checked state.
    setChecked(selected);
    m_icon->setColor(iconColor());
    animateFill();
}

void SidebarNavItem::animateFill()
{
    // Starts from the colour on screen, not from the previous target, so a selection reversed
    // halfway through turns back without a jump.
    m_fill->stop();
    m_fill->setStartValue(m_fillColor);
    m_fill->setEndValue(fillTarget());
    m_fill->start();
    update();
}

void SidebarNavItem::setCountdown(const std::optional<QString> &countdown)
{
    if (countdown == m_countdown)
        return;
    // The old text is kept to compare its chip box with the new one; equal boxes allow the small
    // repaint, while a change of width also moves the label's limit and needs a full one.
    const std::optional<QString> old = m_countdown;
    m_countdown = countdown;
    updateAccessibleName();
    // A ticking countdown keeps its width, so only its chip changes; the rest of the entry is left
    // as it was painted.
    if (old && countdown && chipBox(*old) == chipBox(*countdown))
        update(chipBox(*countdown).toAlignedRect().adjusted(-1, -1, 1, 1));
    else
        update();
}

// Shared by paintEvent() and setCountdown(), so the area marked for repainting is the one the chip
// is drawn in. The chip ends 9 before the right edge: in an entry 208 wide, a chip 54 wide runs
// from 145 to 199.
QRectF SidebarNavItem::chipBox(const QString &countdown) const
{
    const QSizeF chip = chipSize(countdown);
    const double right = width() - navPaddingX;
    return QRectF(right - chip.width(), (height() - chip.height()) / 2, chip.width(), chip.height());
}

void SidebarNavItem::updateAccessibleName()
{
    setAccessibleName(
        m_countdown ? m_label + QStringLiteral(", session ") + *m_countdown + QStringLiteral(" left") : m_label);
}

QColor SidebarNavItem::iconColor() const
{
    return selected() ? Desk::accentText() : Desk::mutedText();
}

QColor SidebarNavItem::fillTarget() const
{
    return selected() ? selectedFill() : QColor(Qt::transparent);
}

// The shell decides the selection; a click only asks for it.
void SidebarNavItem::nextCheckState()
{ }

QSize SidebarNavItem::sizeHint() const
{
    return QSize(208, itemHeight);
}

// Room for the icon and its padding alone, 2 * 9 + 20 = 38; the label shortens as the entry
// narrows.
QSize SidebarNavItem::minimumSizeHint() const
{
    return QSize(static_cast<int>(2 * navPaddingX + navGlyphSize), itemHeight);
}

// Works from the right edge inwards: the chip or the key hint is placed first, and what it leaves
// bounds the label.
void SidebarNavItem::paintEvent(QPaintEvent *event)
{
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    const QRectF box(rect());
    QPainterPath shape;
    shape.addRoundedRect(box, navRadius, navRadius);
    painter.fillPath(shape, m_fillColor);
    // Pressed wins over hovered, so the two overlays never add up.
    if (isDown())
        painter.fillPath(shape, AppColors::overlay(0.08));
    else if (underMouse())
        painter.fillPath(shape, AppColors::overlay(0.04));
    if (hasFocus())
        painter.strokePath(shape, QPen(Desk::primary(), 1.5));

    double right = box.width() - navPaddingX;
    if (m_countdown) {
        const QRectF chip = chipBox(*m_countdown);
        QColor chipFill = QColor::fromRgba(0xFF38BDF8);
        chipFill.setAlphaF(0.16f);
        painter.setPen(Qt::NoPen);
        painter.setBrush(chipFill);
        painter.drawRoundedRect(chip, chip.height() / 2, chip.height() / 2);
        painter.setPen(chipText());
        TabularFigures::paint(painter, chip, Qt::AlignCenter, chipFont(), *m_countdown);
        right = chip.left() - hintGap;
    } else {
        const double hintWidth = QFontMetricsF(hintFont()).horizontalAdvance(m_keyHint);
        const QRectF hintBox(right - hintWidth, 0, hintWidth, box.height());
        painter.setFont(hintFont());
        painter.setPen(Desk::mutedText());
        painter.drawText(hintBox, Qt::AlignVCenter | Qt::AlignRight, m_keyHint);
        right = hintBox.left() - hintGap;
    }

    // The label starts at 9 + 20 + 10 = 39. In a very narrow entry the right limit can fall left
    // of that, so the width is held at 0 or more.
    const double labelLeft = navPaddingX + navGlyphSize + navIconGap;
    const QRectF labelBox(labelLeft, 0, qMax(0.0, right - labelLeft), box.height());
    // A countdown's tick repaints only its chip; laying the label out again would be wasted.
    if (!event->rect().intersects(labelBox.toAlignedRect()))
        return;
    // The selected label is bolder and so wider; shortening it must measure with the very font
    // that draws it.
    const QFont font = navLabelFont(selected());
    painter.setFont(font);
    painter.setPen(selected() ? Desk::accentText() : Desk::text());
    const QString shown = QFontMetricsF(font).elidedText(m_label, Qt::ElideRight, labelBox.width());
    painter.drawText(labelBox, Qt::AlignVCenter | Qt::AlignLeft, shown);
}
