/*
 * Offers two segments in a rounded frame and reports which one was clicked. A click only calls
 * onSelect with the segment's index; the highlight moves when the owner answers with setSelected.
 * This keeps the switch showing the owner's state even if a click is not followed by a change of
 * view.
 */
#include "desktop/progress/hub_switch.h"

#include "ui/material_icons.h"
#include "widgets/accent.h"
#include "widgets/desk/desk.h"
#include "widgets/desk/desk_button_content.h"
#include "widgets/desk/desk_text.h"

#include <cmath>
#include <QAbstractButton>
#include <QHBoxLayout>
#include <QPainter>

namespace {

constexpr double hubSegmentPadding = 14;

// One segment: checked while selected; the switch decides the selection, not the click.
class HubSegment final : public QAbstractButton
{
public:
    HubSegment(const QString &label, char16_t icon)
        : m_icon(icon)
    {
        setText(label);
        setAccessibleName(label);
        setCheckable(true);
        setFocusPolicy(Qt::TabFocus);
        setCursor(Qt::PointingHandCursor);
        setFixedHeight(34);
    }

    QSize sizeHint() const override
    {
        // Measures the same content() that paintEvent draws and adds the padding on both sides, so
        // a change to the icon or text there reaches both. Rounding up avoids losing a fraction of
        // a pixel.
        return QSize(int(std::ceil(content().naturalWidth() + 2 * hubSegmentPadding)), 34);
    }

protected:
    // Left empty on purpose: a checkable button would otherwise toggle itself on click, and a
    // second click on the selected segment would uncheck it.
    void nextCheckState() override { }

    void paintEvent(QPaintEvent *) override
    {
        QPainter painter(this);
        painter.setRenderHint(QPainter::Antialiasing);
        if (isChecked()) {
            painter.setPen(Qt::NoPen);
            painter.setBrush(QColor::fromRgba(Accent::blue));
            painter.drawRoundedRect(QRectF(rect()), 9, 9);
        }
        if (hasFocus()) {
            painter.setPen(QPen(Desk::accentText(), 2));
            painter.setBrush(Qt::NoBrush);
            // Inset by one pixel, half the pen's width, so the ring isn't cut off at the widget's
            // edge. It is drawn over the fill, so a selected segment can show focus too.
            painter.drawRoundedRect(QRectF(rect()).adjusted(1, 1, -1, -1), 9, 9);
        }
        content().paint(painter, QRectF(rect()).adjusted(hubSegmentPadding, 0, -hubSegmentPadding, 0),
            isChecked() ? QColor(Qt::white) : Desk::mutedText());
    }

private:
    DeskButtonContent content() const
    {
        return {m_icon, 16, 6, text(), deskButtonText(600, 13), false, std::nullopt, 0, false};
    }

    char16_t m_icon;
};

} // namespace

HubSwitch::HubSwitch(std::function<void(int)> onSelect, QWidget *parent)
    : QWidget(parent)
{
    setSizePolicy(QSizePolicy::Fixed, QSizePolicy::Fixed);
    m_segments = {new HubSegment(QStringLiteral("Games"), MaterialIcons::sportsEsports),
        new HubSegment(QStringLiteral("Progress"), MaterialIcons::barChart)};
    auto *row = new QHBoxLayout(this);
    row->setContentsMargins(3, 3, 3, 3);
    row->setSpacing(2);
    for (int index = 0; index < 2; ++index) {
        QAbstractButton *segment = m_segments.at(std::size_t(index));
        segment->setObjectName(index == 0 ? QStringLiteral("hub_switch_games") : QStringLiteral("hub_switch_progress"));
        row->addWidget(segment);
        // The callback is copied into each connection, and an empty one makes clicks do nothing.
        connect(segment, &QAbstractButton::clicked, this, [onSelect, index] {
            if (onSelect)
                onSelect(index);
        });
    }
    // m_selected starts at -1, so this call passes the early return in setSelected and really
    // checks Games.
    setSelected(0);
}

void HubSwitch::setSelected(int segment)
{
    if (segment == m_selected)
        return;
    m_selected = segment;
    // Sets both segments each time, so at most one is checked; an index other than 0 or 1 would
    // leave both unchecked.
    for (int index = 0; index < 2; ++index)
        m_segments.at(std::size_t(index))->setChecked(index == segment);
}

bool HubSwitch::hasFocusedSegment() const
{
    return m_segments[0]->hasFocus() || m_segments[1]->hasFocus();
}

void HubSwitch::paintEvent(QPaintEvent *)
{
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    painter.setPen(QPen(Desk::controlBorder(), 1));
    painter.setBrush(Desk::controlFill());
    painter.drawRoundedRect(QRectF(rect()).adjusted(0.5, 0.5, -0.5, -0.5), 12, 12);
}
