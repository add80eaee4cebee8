/*
 * Draws a choice as a one-line pill, or as a two-line tile once it has a detail. A click runs the
 * stored action and changes nothing by itself, since nextCheckState is empty; the caller answers
 * with setSelected, which sets the checked state that the three colour methods read. These test in
 * the same order: unselected first, then the accent, then the primary blue. sizeHint and
 * paintEvent each build the same content row with the same paddings, so a change to one must be
 * made in the other.
 */
#include "desk_choice.h"

#include "desk.h"
#include "desk_button_content.h"
#include "ui/app_colors.h"
#include "ui/fonts.h"

#include <algorithm>
#include <cmath>
#include <QFontMetricsF>
#include <QPainter>

namespace {
constexpr int choiceHeight = 38;
constexpr double choicePaddingX = 16;
constexpr double detailPaddingY = 9;
constexpr double detailGap = 2;
constexpr double detailRadius = 14;

QFont detailFont()
{
    return Fonts::text(12.5);
}

QColor withAlpha(QColor color, double alpha)
{
    color.setAlphaF(static_cast<float>(alpha));
    return color;
}
} // namespace

DeskChoice::DeskChoice(
    const QString &label, bool selected, std::function<void()> onTap, std::optional<char16_t> icon, QWidget *parent)
    : QAbstractButton(parent)
    , m_onTap(std::move(onTap))
    , m_icon(icon)
{
    setCursor(Qt::PointingHandCursor);
    setSizePolicy(QSizePolicy::Fixed, QSizePolicy::Fixed);
    // Must come before setSelected, because setChecked does nothing on a button that is not
    // checkable.
    setCheckable(true);
    setText(label);
    setAccessibleName(label);
    setSelected(selected);
    // Listens to clicked, which setChecked does not emit, so selecting from code never runs the
    // action.
    connect(this, &QAbstractButton::clicked, this, [this]() {
        if (m_onTap)
            m_onTap();
    });
}

void DeskChoice::setSelected(bool selected)
{
    setChecked(selected);
    update();
}

void DeskChoice::setDetail(const QString &detail)
{
    // Setting the same detail again costs no new layout, so callers may pass it on each refresh.
    if (detail == m_detail)
        return;
    m_detail = detail;
    // A tile takes the width on offer; clearing the detail brings back the fixed width of a chip.
    setSizePolicy(detail.isEmpty() ? QSizePolicy::Fixed : QSizePolicy::Expanding, QSizePolicy::Fixed);
    setAccessibleDescription(detail);
    updateGeometry();
    update();
}

void DeskChoice::setAccent(const QColor &accent, const QColor &lightAccent)
{
    m_accent = {accent, lightAccent};
    update();
}

QColor DeskChoice::fillColor() const
{
    if (!isSelected())
        return Desk::controlFill();
    // On the dark theme the accent is a 22 % tint under light text, on the light theme a solid
    // fill under white text. contentColor makes the same split, and the two must stay matched for
    // the label to be readable.
    if (m_accent)
        return AppColors::isDark() ? withAlpha(m_accent->first, 0.22) : m_accent->first;
    return withAlpha(Desk::primary(), AppColors::isDark() ? 0.18 : 0.10);
}

QColor DeskChoice::outlineColor() const
{
    if (!isSelected())
        return Desk::controlBorder();
    // The accent outlines at full strength on both themes, so a tinted dark tile still has a clear
    // edge.
    return m_accent ? m_accent->first : withAlpha(Desk::primary(), 0.70);
}

QColor DeskChoice::contentColor() const
{
    if (!isSelected())
        return Desk::text();
    if (m_accent)
        return AppColors::isDark() ? m_accent->second : QColor(Qt::white);
    return Desk::accentText();
}

QSize DeskChoice::sizeHint() const
{
    const DeskButtonContent content{m_icon, 16, 6, text(), Fonts::text(13.5, 600), true, std::nullopt, 0, false};
    if (m_detail.isEmpty())
        return QSize(static_cast<int>(std::ceil(content.naturalWidth() + 2 * choicePaddingX)), choiceHeight);
    const QFontMetricsF detailMetrics(detailFont());
    const double width = std::max(content.naturalWidth(), detailMetrics.horizontalAdvance(m_detail));
    // Padding, label, gap, detail, padding: a label 17 high and a detail 15 high give 18 + 17 + 2
    // + 15 = 52.
    const double height
        = 2 * detailPaddingY + QFontMetricsF(content.font).height() + detailGap + detailMetrics.height();
    return QSize(static_cast<int>(std::ceil(width + 2 * choicePaddingX)), static_cast<int>(std::ceil(height)));
}

void DeskChoice::paintEvent(QPaintEvent *)
{
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    const QRectF box = QRectF(rect()).adjusted(0.5, 0.5, -0.5, -0.5);
    // Half the height rounds the ends fully: a chip 38 high has a box of 37 and a radius of 18.5.
    // A tile uses a fixed, smaller rounding.
    const double radius = m_detail.isEmpty() ? box.height() / 2 : detailRadius;
    painter.setPen(QPen(outlineColor(), 1));
    painter.setBrush(fillColor());
    painter.drawRoundedRect(box, radius, radius);
    const DeskButtonContent content{m_icon, 16, 6, text(), Fonts::text(13.5, 600), true, std::nullopt, 0, false};
    const QRectF room = QRectF(rect()).adjusted(choicePaddingX, 0, -choicePaddingX, 0);
    if (m_detail.isEmpty()) {
        content.paint(painter, room, contentColor());
        return;
    }
    const QFontMetricsF labelMetrics(content.font);
    const QFontMetricsF detailMetrics(detailFont());
    // Centres the two lines together in the actual height: in a tile 60 high, lines of 17 and 15
    // with their gap start at 13.
    const double top = (height() - labelMetrics.height() - detailGap - detailMetrics.height()) / 2;
    content.paint(painter, QRectF(room.left(), top, room.width(), labelMetrics.height()), contentColor());
    const QRectF detailRoom(room.left(), top + labelMetrics.height() + detailGap, room.width(), detailMetrics.height());
    painter.setFont(detailFont());
    painter.setPen(isSelected() ? contentColor() : Desk::mutedText());
    // The hint leaves room for the full detail, but a layout may give the tile less, and then the
    // text ends in an ellipsis.
    painter.drawText(
        detailRoom, Qt::AlignCenter, detailMetrics.elidedText(m_detail, Qt::ElideRight, detailRoom.width()));
}
