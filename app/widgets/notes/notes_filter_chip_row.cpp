/*
 * Builds a sideways-scrolling row with one self-painted chip per filter. A tap only emits
 * filterChosen() and leaves the chips as they are; the owner answers with setSelected(), which
 * checks one chip and unchecks the rest. The shown choice therefore follows the screen's filter
 * and not the last tap.
 */
#include "widgets/notes/notes_filter_chip_row.h"

#include "ui/app_colors.h"
#include "ui/fonts.h"
#include "ui/material_icons.h"
#include "widgets/notes/notes_filter_chips.h"

#include <QAbstractButton>
#include <QFontMetricsF>
#include <QHBoxLayout>
#include <QPainter>

namespace {

// A stadium-shaped chip: icon and label, filled blue when chosen.
class NotesFilterChip final : public QAbstractButton
{
public:
    explicit NotesFilterChip(NotesFilter filter)
        : m_filter(filter)
    {
        // The name is passed with its length, so it does not have to end in a null character.
        setObjectName(QStringLiteral("notes-filter-")
            + QString::fromLatin1(
                notesFilterNames.name(filter).data(), qsizetype(notesFilterNames.name(filter).size())));
        setText(NotesFilterChips::labelOf(filter));
        setAccessibleName(text());
        // Needed although taps do not toggle the chip: setChecked() has no effect on a button that
        // is not checkable.
        setCheckable(true);
        setCursor(Qt::PointingHandCursor);
    }

    QSize sizeHint() const override
    {
        const QFontMetricsF metrics(Fonts::text(12.5, 700));
        // Left padding, icon and gap add up to 34, where paintEvent() starts the label, and 14
        // follows it. A label 50 wide gives a chip of 98. Rounding up keeps a fractional width
        // from cutting the text.
        return {int(std::ceil(12 + 16 + 6 + metrics.horizontalAdvance(text()) + 14)), 36};
    }

protected:
    // The chip shows the filter the screen is on; a tap, on the chosen chip too, only reports it.
    void nextCheckState() override { }

    void paintEvent(QPaintEvent *) override
    {
        QPainter painter(this);
        painter.setRenderHint(QPainter::Antialiasing);
        const QColor blue = QColor::fromRgba(0xFF0066FF);
        // The half-pixel inset puts the 1-pixel outline fully inside the widget.
        const QRectF box = QRectF(rect()).adjusted(0.5, 0.5, -0.5, -0.5);
        painter.setPen(QPen(isChecked() ? blue : AppColors::pick(0xFF1E293B, 0xFFE2E8F0), 1));
        painter.setBrush(isChecked() ? blue : AppColors::pick(0xFF0F172A, 0xFFFFFFFF));
        // A radius of half the height turns the ends into half circles: 17.5 for a box 35 high.
        painter.drawRoundedRect(box, box.height() / 2, box.height() / 2);
        const QColor ink = isChecked() ? QColor(Qt::white) : AppColors::pick(0xFF94A3B8, 0xFF64748B);
        MaterialIcons::paint(
            painter, QRectF(12, (height() - 16) / 2.0, 16, 16), NotesFilterChips::iconOf(m_filter), 16, ink);
        painter.setFont(Fonts::text(12.5, 700));
        painter.setPen(ink);
        // The text box ends 10 from the edge where sizeHint() reserved 14, which leaves the label
        // 4 pixels of slack.
        painter.drawText(QRectF(34, 0, width() - 34 - 10, height()), Qt::AlignLeft | Qt::AlignVCenter, text());
    }

private:
    NotesFilter m_filter;
};

} // namespace

NotesFilterChipRow::NotesFilterChipRow(QWidget *parent)
    : QScrollArea(parent)
{
    setObjectName(QStringLiteral("notes_filter_chips"));
    setFrameShape(QFrame::NoFrame);
    // Lets the content grow to the full width when the chips need less; the stretch at the end of
    // the row then takes the surplus and keeps them on the left.
    setWidgetResizable(true);
    setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    setFixedHeight(36);
    auto *content = new QWidget;
    auto *row = new QHBoxLayout(content);
    row->setContentsMargins(16, 0, 16, 0);
    row->setSpacing(8);
    // The order must match the values of NotesFilter, because setSelected() compares a chip's
    // position with the filter's number.
    for (const NotesFilter filter : {NotesFilter::all, NotesFilter::notes, NotesFilter::checklists, NotesFilter::files,
             NotesFilter::fromSessions, NotesFilter::parked}) {
        auto *chip = new NotesFilterChip(filter);
        connect(chip, &QAbstractButton::clicked, this, [this, filter] { Q_EMIT filterChosen(filter); });
        row->addWidget(chip);
        m_chips.append(chip);
    }
    row->addStretch(1);
    setWidget(content);
    // Cleared after setWidget(), which turns background filling on for the content. Done earlier,
    // it would be undone and the row would cover what lies behind it.
    viewport()->setAutoFillBackground(false);
    content->setAutoFillBackground(false);
}

void NotesFilterChipRow::setSelected(NotesFilter filter)
{
    // setChecked() does not emit clicked(), so selecting from code never comes back as
    // filterChosen().
    for (int i = 0; i < m_chips.size(); ++i)
        m_chips.at(i)->setChecked(i == int(filter));
}
