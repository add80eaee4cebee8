/*
 * Shows a list of sessions as a five-column grid in a scroll area, or a single message line when
 * the list is empty. Data enters through setSessions, which adds rows until there are enough,
 * fills the ones in use, hides the rest, and then updates the separator lines and the height. Rows
 * are never removed, so m_rows can be longer than the list and m_shown holds the number in use.
 * Row 0 of the grid layout is the header, so session i sits in layout row i + 1.
 */
#include "desktop/progress/sessions_table.h"

#include "desktop/progress/progress_texts.h"
#include "ui/fonts.h"
#include "ui/tabular_figures.h"
#include "ui/tabular_label.h"
#include "widgets/desk/desk.h"
#include "widgets/desk/desk_text_label.h"

#include <QGridLayout>
#include <QPainter>
#include <QScrollArea>
#include <QScrollBar>
#include <QVBoxLayout>

namespace {

constexpr int tableRowHeight = 40;
constexpr int tableHeaderHeight = 32;

QFont tableCellFont()
{
    return Fonts::text(13);
}

// The grid under the cells, with a thin line between rows.
class SessionsGrid final : public QWidget
{
public:
    // Set by the SessionsTable constructor right after the grid is created. paintEvent reads it
    // only while rows is above 0.
    QGridLayout *cells = nullptr;
    int rows = 0;

protected:
    // Draws along the bottom of layout rows 0 to rows - 1. Row 0 is the header, so three sessions
    // give lines under the header, the first and the second session. QRect::bottom() is the last
    // pixel row inside the cell, and the added 0.5 centres the one-pixel pen on it.
    void paintEvent(QPaintEvent *) override
    {
        QPainter painter(this);
        painter.setPen(QPen(Desk::hairline(), 1));
        for (int row = 0; row < rows; ++row) {
            const double y = cells->cellRect(row, 0).bottom() + 0.5;
            painter.drawLine(QPointF(0, y), QPointF(width(), y));
        }
    }
};

// The activity: its name, then " · ended early" muted, cut together with one ellipsis.
class ActivityCell final : public QWidget
{
public:
    ActivityCell() { setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Preferred); }

    void set(const QString &name, bool endedEarly)
    {
        if (name == m_name && endedEarly == m_endedEarly)
            return;
        m_name = name;
        m_endedEarly = endedEarly;
        // The text is painted by hand, so assistive tools get it from the accessible name, which
        // keeps the full text even when the painted one is cut.
        setAccessibleName(text());
        update();
    }
    QString text() const { return m_name + (m_endedEarly ? DeskProgressTexts::endedEarly : QString()); }

    QSize sizeHint() const override
    {
        // The cast drops the fraction, so 1 is added to leave room for it: a text 80.4 wide asks
        // for 81.
        return QSize(int(TabularFigures::width(tableCellFont(), text())) + 1, QFontMetrics(tableCellFont()).height());
    }
    // A minimum width of 0 lets the layout make this cell narrower than its text, so a long name
    // is cut instead of widening the table.
    QSize minimumSizeHint() const override { return QSize(0, sizeHint().height()); }

protected:
    void paintEvent(QPaintEvent *) override
    {
        QPainter painter(this);
        painter.setFont(tableCellFont());
        const QFontMetricsF metrics(tableCellFont());
        const QString shown = metrics.elidedText(text(), Qt::ElideRight, width());
        // The whole text is cut first and split at the name's length afterwards. For "Reading" (7
        // characters), "Reading · en…" gives the name and a muted rest, while "Rea…" is shorter
        // than 7, so left() returns all of it and the muted part is skipped.
        const QString name = shown.left(m_name.size());
        painter.setPen(Desk::text());
        painter.drawText(QRectF(rect()), Qt::AlignLeft | Qt::AlignVCenter, name);
        if (shown.size() > name.size()) {
            painter.setPen(Desk::mutedText());
            painter.drawText(QRectF(rect()).adjusted(metrics.horizontalAdvance(name), 0, 0, 0),
                Qt::AlignLeft | Qt::AlignVCenter, shown.mid(name.size()));
        }
    }

private:
    QString m_name;
    bool m_endedEarly = false;
};

TabularLabel *tableLabel(Qt::Alignment alignment)
{
    auto *label = new TabularLabel;
    label->setTextFont(tableCellFont());
    label->setAlignment(alignment | Qt::AlignVCenter);
    return label;
}

} // namespace

// One session's cells in the grid.
class SessionsTableRow
{
public:
    // These pointers do not own the widgets. Each cell starts without a parent, and adding it to
    // the grid layout in setSessions makes it a child of the grid, which deletes it.
    TabularLabel *when = tableLabel(Qt::AlignLeft);
    ActivityCell *activity = new ActivityCell;
    TabularLabel *device = tableLabel(Qt::AlignLeft);
    TabularLabel *length = tableLabel(Qt::AlignRight);
    TabularLabel *opens = tableLabel(Qt::AlignRight);
    bool deviceMuted = false;

    // This order decides the columns, so it must match the headers in the SessionsTable
    // constructor and the order in rowTexts.
    QList<QWidget *> cells() const { return {when, activity, device, length, opens}; }
};

// m_cells is built on m_grid, so m_grid must stay declared before it in the class: members are
// initialised in declaration order, not in the order written here.
SessionsTable::SessionsTable(QWidget *parent)
    : QWidget(parent)
    , m_emptyLine(new DeskTextLabel(QStringLiteral("No vorez sessions yet. Finished sessions show up here."),
          Fonts::text(13.5), &Desk::mutedText))
    , m_scroll(new QScrollArea)
    , m_grid(new SessionsGrid)
    , m_cells(new QGridLayout(m_grid))
{
    setObjectName(QStringLiteral("desktop_sessions_table"));
    m_emptyLine->setObjectName(QStringLiteral("desktop_sessions_empty"));
    m_emptyLine->setWordWrap(true);
    // m_grid is declared as a plain QWidget because SessionsGrid is known only in this source
    // file. The cast holds as long as m_grid is the object created above.
    static_cast<SessionsGrid *>(m_grid)->cells = m_cells;
    m_cells->setContentsMargins(0, 0, 0, 0);
    m_cells->setHorizontalSpacing(24);
    m_cells->setVerticalSpacing(0);
    const QList<std::pair<QString, Qt::Alignment>> headers{{QStringLiteral("When"), Qt::AlignLeft},
        {QStringLiteral("Activity"), Qt::AlignLeft}, {QStringLiteral("Device"), Qt::AlignLeft},
        {QStringLiteral("Length"), Qt::AlignRight}, {QStringLiteral("Opens stopped"), Qt::AlignRight}};
    for (int column = 0; column < headers.size(); ++column) {
        auto *header = new DeskTextLabel(headers[column].first, Fonts::text(12.5, 600), &Desk::mutedText);
        header->setAlignment(headers[column].second | Qt::AlignVCenter);
        m_cells->addWidget(header, 0, column);
    }
    m_cells->setRowMinimumHeight(0, tableHeaderHeight);
    // The stretches add up to 13, so the activity column gets about 4/13 of the width left after
    // the gaps, as far as the other cells' minimum widths allow.
    for (const auto &[column, stretch] : {std::pair{0, 3}, {1, 4}, {2, 2}, {3, 2}, {4, 2}})
        m_cells->setColumnStretch(column, stretch);

    m_grid->setMinimumWidth(minimumTableWidth);
    m_scroll->setObjectName(QStringLiteral("desktop_sessions_scroll"));
    m_scroll->setFrameShape(QFrame::NoFrame);
    m_scroll->setWidgetResizable(true);
    // fitHeight makes the scroll area as tall as its content, so there is nothing to scroll
    // vertically.
    m_scroll->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    m_scroll->setHorizontalScrollBarPolicy(Qt::ScrollBarAsNeeded);
    m_scroll->setWidget(m_grid);
    // This must come after setWidget, because QScrollArea::setWidget turns the widget's background
    // filling on.
    m_grid->setAutoFillBackground(false);
    m_scroll->viewport()->setAutoFillBackground(false);

    auto *layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->addWidget(m_emptyLine);
    layout->addWidget(m_scroll);
    // Starts in the empty state. The invalid time is not used, since no row gets filled.
    setSessions({}, QDateTime());
}

// Defined here because deleting the rows held by m_rows needs the full SessionsTableRow type,
// which the header only declares.
SessionsTable::~SessionsTable() = default;

void SessionsTable::setSessions(const QList<SessionRecord> &sessions, const QDateTime &now)
{
    // The pool only grows: after a list of 5 and then one of 3, five rows exist and the last two
    // are hidden.
    while (m_rows.size() < std::size_t(sessions.size())) {
        auto row = std::make_unique<SessionsTableRow>();
        const int gridRow = int(m_rows.size()) + 1;
        const QList<QWidget *> cells = row->cells();
        for (int column = 0; column < cells.size(); ++column)
            m_cells->addWidget(cells[column], gridRow, column);
        m_cells->setRowMinimumHeight(gridRow, tableRowHeight);
        m_rows.push_back(std::move(row));
    }
    for (std::size_t i = 0; i < m_rows.size(); ++i) {
        SessionsTableRow &row = *m_rows[i];
        const bool shown = i < std::size_t(sessions.size());
        for (QWidget *cell : row.cells())
            cell->setVisible(shown);
        // A layout row keeps its minimum height even when its cells are hidden, so an unused row
        // is set to 0 or it would still claim 40 pixels.
        m_cells->setRowMinimumHeight(int(i) + 1, shown ? tableRowHeight : 0);
        if (!shown)
            continue;
        const SessionRecord &session = sessions[qsizetype(i)];
        row.when->setText(DeskProgressTexts::when(session.timestamp, now));
        row.activity->set(DeskProgressTexts::activity(session.topic), !session.completed);
        row.device->setText(DeskProgressTexts::device(session.platform));
        row.deviceMuted = !session.platform.has_value();
        row.device->followColor(row.deviceMuted ? &Desk::mutedText : &Desk::text);
        row.length->setText(DeskProgressTexts::length(session.durationMinutes));
        row.opens->setText(QString::number(session.blockedAttempts));
        for (TabularLabel *label : {row.when, row.length, row.opens})
            label->followColor(&Desk::text);
    }
    m_shown = int(sessions.size());
    // Lines between the header and the rows, none below the last row.
    static_cast<SessionsGrid *>(m_grid)->rows = m_shown;
    m_emptyLine->setVisible(m_shown == 0);
    // Exactly one of the message and the table is visible at a time.
    m_scroll->setVisible(m_shown > 0);
    m_grid->update();
    fitHeight();
}

// Rows count from 0 without the header. The row must be below shownRows(), since hidden rows still
// hold the texts of an earlier list.
QStringList SessionsTable::rowTexts(int row) const
{
    const SessionsTableRow &cells = *m_rows.at(std::size_t(row));
    return {
        cells.when->text(), cells.activity->text(), cells.device->text(), cells.length->text(), cells.opens->text()};
}

bool SessionsTable::deviceMuted(int row) const
{
    return m_rows.at(std::size_t(row))->deviceMuted;
}

void SessionsTable::resizeEvent(QResizeEvent *)
{
    fitHeight();
}

// Three sessions need 32 + 3 * 40 = 152 pixels. Below the minimum table width the horizontal
// scroll bar appears and takes its height from the viewport, so that height is added to keep the
// last row uncovered. It runs after a change of the row count and after each resize, as the result
// depends on both.
void SessionsTable::fitHeight()
{
    const int content = tableHeaderHeight + m_shown * tableRowHeight;
    const int bar = width() < minimumTableWidth ? m_scroll->horizontalScrollBar()->sizeHint().height() : 0;
    m_scroll->setFixedHeight(content + bar);
}
