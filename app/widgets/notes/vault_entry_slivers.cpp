/*
 * Scrolls a column of notes and files without a widget per entry: relayout() turns the entries
 * into cells in content coordinates, and painting and hit testing subtract or add the scroll
 * offset. The visible cells are drawn by four reusable stamp widgets, refilled for each cell. Only
 * the leading part and the empty state are real children, moved along by placeChildren(). Presses
 * run a single-shot timer that decides between a tap and a long press. Cells refer to entries by
 * index, so a new list has to be followed by relayout() before anything paints.
 */
#include "widgets/notes/vault_entry_slivers.h"

#include "clock_timer.h"
#include "services/notes/notes_service.h"
#include "ui/app_colors.h"
#include "ui/fonts.h"
#include "widgets/long_press.h"
#include "widgets/notes/file_tile.h"
#include "widgets/notes/file_tile_thumbnails.h"
#include "widgets/notes/note_card.h"
#include "widgets/notes/notes_card_metrics.h"

#include <algorithm>
#include <cmath>
#include <QApplication>
#include <QEvent>
#include <QMouseEvent>
#include <QPainter>
#include <QScrollBar>
#include <utility>

namespace {

constexpr qreal sliverSide = 16;
constexpr qreal sliverGap = 10;
constexpr qreal sliverMaxColumn = 220;
constexpr qreal sliverTail = 96;

} // namespace

void NotesSectionHeader::paint(QPainter &painter, const QRectF &row, const QString &title)
{
    painter.save();
    // Save and restore keep this font and pen from leaking into the cells painted next.
    painter.setFont(Fonts::text(11, 800, 1.1));
    painter.setPen(AppColors::pick(0xFF94A3B8, 0xFF64748B));
    // The insets of 16 above and 8 below are those in `height`, 37.75 in all, which leaves 13.75
    // for the line of text.
    painter.drawText(row.adjusted(20, 16, -20, -8), Qt::AlignLeft | Qt::AlignVCenter, title.toUpper());
    painter.restore();
}

VaultEntrySlivers::VaultEntrySlivers(NotesService &notes, QWidget *parent)
    : QAbstractScrollArea(parent)
    , m_notes(notes)
    , m_thumbnails(new FileThumbnails(notes, this))
    , m_hold(new ClockTimer(this))
{
    setFrameShape(QFrame::NoFrame);
    setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    viewport()->setAutoFillBackground(false);
    verticalScrollBar()->setSingleStep(40);
    // Any cell may show the picture that is ready; repainting the visible band is cheap.
    connect(m_thumbnails, &FileThumbnails::ready, viewport(), qOverload<>(&QWidget::update));
    // Index 0 holds the full cards for the grid, index 1 the compact ones for the list; paintEvent
    // picks by mode.
    for (int compact = 0; compact < 2; ++compact) {
        m_noteStamp[compact] = std::make_unique<NoteCard>(compact == 1);
        m_fileStamp[compact] = std::make_unique<FileTile>(compact == 1);
    }
    m_hold->setSingleShot(true);
    connect(m_hold, &ClockTimer::timeout, this, &VaultEntrySlivers::holdEnded);
}

// Defined here, where NoteCard and FileTile are complete types, as the unique_ptr members need in
// order to delete them.
VaultEntrySlivers::~VaultEntrySlivers() = default;

void VaultEntrySlivers::setLeading(QWidget *leading)
{
    m_leading = leading;
    leading->setParent(viewport());
    leading->installEventFilter(this);
    // setParent() hides a widget, so it has to be shown again.
    leading->show();
    relayout();
}

void VaultEntrySlivers::setEmptyState(QWidget *emptyState)
{
    m_emptyState = emptyState;
    emptyState->setParent(viewport());
    relayout();
}

void VaultEntrySlivers::setEntries(const QList<VaultEntry> &entries, NotesViewMode mode, const QSet<QString> &selected,
    bool showFolder, bool splitPinned)
{
    m_entries = entries;
    m_mode = mode;
    m_selected = selected;
    m_showFolder = showFolder;
    m_splitPinned = splitPinned;
    relayout();
}

QStringList VaultEntrySlivers::sectionTitles() const
{
    QStringList titles;
    for (const Cell &cell : m_cells) {
        if (cell.entry < 0)
            titles.append(cell.header);
    }
    return titles;
}

QRect VaultEntrySlivers::entryRect(const QString &id) const
{
    for (const Cell &cell : m_cells) {
        if (cell.entry >= 0 && m_entries.at(cell.entry).id() == id)
            return cell.rect.translated(0, -verticalScrollBar()->value()).toAlignedRect();
    }
    return {};
}

bool VaultEntrySlivers::eventFilter(QObject *watched, QEvent *event)
{
    // No layout manages the leading part inside the viewport, so its request for a new size is
    // answered here, by moving the cells below it. The event still goes on to the widget.
    if (watched == m_leading && event->type() == QEvent::LayoutRequest)
        relayout();
    return QAbstractScrollArea::eventFilter(watched, event);
}

// Rebuilds the cells from top to bottom, with `y` as the running edge: leading part, pinned
// section, other entries, then the tail or the empty state. Run it after any change of entries,
// mode, width or leading height.
void VaultEntrySlivers::relayout()
{
    const qreal width = viewport()->width();
    m_leadingHeight = 0;
    if (m_leading) {
        m_leadingHeight
            = m_leading->hasHeightForWidth() ? m_leading->heightForWidth(int(width)) : m_leading->sizeHint().height();
    }
    m_cells.clear();
    qreal y = m_leadingHeight;
    QList<int> pinned;
    QList<int> others;
    for (int i = 0; i < m_entries.size(); ++i) {
        // Without splitting, or with nothing pinned, everything lands in `others` and no header is
        // made.
        if (m_splitPinned && m_entries.at(i).pinned())
            pinned.append(i);
        else
            others.append(i);
    }
    if (!pinned.isEmpty()) {
        m_cells.append({QRectF(0, y, width, NotesSectionHeader::height), -1, QStringLiteral("Pinned")});
        y += NotesSectionHeader::height;
        placeSections(pinned, y, width);
        if (!others.isEmpty()) {
            m_cells.append({QRectF(0, y, width, NotesSectionHeader::height), -1, QStringLiteral("Others")});
            y += NotesSectionHeader::height;
        }
    }
    placeSections(others, y, width);
    if (m_entries.isEmpty() && m_emptyState) {
        // Fills the viewport but never goes below the hint: with 600 of height and y at 200, a
        // hint of 300 gives 400, while a hint of 500 stays 500 and makes the column scroll by 100.
        const qreal rest = std::max<qreal>(m_emptyState->sizeHint().height(), viewport()->height() - y);
        m_emptyState->setGeometry(0, int(y), int(width), int(rest));
        y += rest;
    } else {
        y += sliverTail;
    }
    if (m_emptyState)
        m_emptyState->setVisible(m_entries.isEmpty());
    m_contentHeight = y;
    verticalScrollBar()->setPageStep(viewport()->height());
    // Content of 950.5 in a viewport of 600 rounds up to 951 and gives a range of 351; content
    // that fits gives 0.
    verticalScrollBar()->setRange(0, std::max(0, int(std::ceil(m_contentHeight)) - viewport()->height()));
    // Comes after setRange(), which may clamp the scroll value, and after the empty state's
    // visibility is set, since a hidden one is not moved.
    placeChildren();
    viewport()->update();
}

// Appends cells for the given entry indexes from `y` down, and leaves `y` one gap below the last
// row for the caller to go on from. An empty list leaves it unchanged.
void VaultEntrySlivers::placeSections(const QList<int> &indexes, qreal &y, qreal width)
{
    const qreal available = width - 2 * sliverSide;
    if (m_mode == NotesViewMode::list) {
        const qreal extent = NotesCardMetrics::listExtent(1.0);
        for (int index : indexes) {
            m_cells.append({QRectF(sliverSide, y, available, extent), index, {}});
            y += extent + sliverGap;
        }
        return;
    }
    // The fewest columns that keep a cell at or under 220. With 368 available, 378 / 230 rounds up
    // to 2 columns of 179; with 450 it is exactly 2, each 220 wide. The floor of 1 covers a
    // viewport too narrow for its margins.
    const int columns = std::max(1, int(std::ceil((available + sliverGap) / (sliverMaxColumn + sliverGap))));
    const qreal cellWidth = (available - sliverGap * (columns - 1)) / columns;
    const qreal extent = NotesCardMetrics::gridExtent(1.0);
    for (int i = 0; i < indexes.size(); ++i) {
        const int column = i % columns;
        // Steps down when a new row begins, not before the first; the step after the loop closes
        // the last row, full or not.
        if (i > 0 && column == 0)
            y += extent + sliverGap;
        m_cells.append(
            {QRectF(sliverSide + column * (cellWidth + sliverGap), y, cellWidth, extent), indexes.at(i), {}});
    }
    if (!indexes.isEmpty())
        y += extent + sliverGap;
}

void VaultEntrySlivers::placeChildren()
{
    const int offset = verticalScrollBar()->value();
    if (m_leading)
        m_leading->setGeometry(0, -offset, viewport()->width(), int(m_leadingHeight));
    if (m_emptyState && m_emptyState->isVisible())
        m_emptyState->move(0, int(m_leadingHeight) - offset);
}

void VaultEntrySlivers::resizeEvent(QResizeEvent *event)
{
    QAbstractScrollArea::resizeEvent(event);
    relayout();
}

void VaultEntrySlivers::scrollContentsBy(int, int)
{
    placeChildren();
    // The cells keep their content coordinates while scrolling; only the offset differs at the
    // next paint, so no relayout is needed.
    viewport()->update();
}

// Gives no name when folders are not shown or when the service finds no folder for the entry's id.
std::optional<QString> VaultEntrySlivers::folderNameOf(const VaultEntry &entry) const
{
    if (!m_showFolder)
        return std::nullopt;
    const std::optional<NoteFolder> folder = m_notes.folderById(entry.folderId());
    return folder ? std::optional<QString>(folder->name) : std::nullopt;
}

void VaultEntrySlivers::paintEvent(QPaintEvent *event)
{
    QPainter painter(viewport());
    painter.setRenderHint(QPainter::Antialiasing);
    const qreal offset = verticalScrollBar()->value();
    const QRectF visible = QRectF(event->rect()).translated(0, offset);
    // Starts again at each paint, so after a partial repaint the list holds just the cells that
    // met the repainted area.
    m_painted.clear();
    // Cells are in order of their tops; skip those that end above the visible band.
    auto first = std::lower_bound(m_cells.cbegin(), m_cells.cend(), visible.top(),
        [](const Cell &cell, qreal top) { return cell.rect.bottom() + sliverGap < top; });
    // Cells in one grid row share top and height, so bottoms never decrease along the list, which
    // the binary search above relies on. The loop can stop at the first cell that starts below the
    // band.
    for (auto it = first; it != m_cells.cend() && it->rect.top() < visible.bottom(); ++it) {
        const QRectF rect = it->rect.translated(0, -offset);
        if (it->entry < 0) {
            NotesSectionHeader::paint(painter, rect, it->header);
            continue;
        }
        const VaultEntry &entry = m_entries.at(it->entry);
        const int compact = m_mode == NotesViewMode::list ? 1 : 0;
        const bool selected = m_selected.contains(entry.id());
        QWidget *stamp = nullptr;
        if (entry.isNote()) {
            NoteCard *card = m_noteStamp[compact].get();
            // A stamp still carries the previous cell's content, so both its entry and its
            // selection are set every time.
            card->setNote(entry.note(), folderNameOf(entry));
            card->setSelected(selected);
            stamp = card;
        } else {
            FileTile *tile = m_fileStamp[compact].get();
            tile->setFile(entry.file(), folderNameOf(entry), m_thumbnails->picture(entry.file()));
            tile->setSelected(selected);
            stamp = tile;
        }
        stamp->resize(rect.size().toSize());
        // Rendered into the painter's own coordinates: a target offset would be taken against the
        // window, not this viewport.
        painter.save();
        painter.translate(rect.topLeft());
        // Passing DrawChildren alone drops the default window background, so the stamp's corners
        // don't cover what lies behind them.
        stamp->render(&painter, QPoint(), QRegion(), QWidget::DrawChildren);
        painter.restore();
        m_painted.append(entry.id());
    }
}

// Returns an index into m_entries, not m_cells; headers, gaps and side margins give -1.
int VaultEntrySlivers::cellAt(const QPoint &viewportPos) const
{
    const QPointF point(viewportPos.x(), viewportPos.y() + verticalScrollBar()->value());
    for (int i = 0; i < m_cells.size(); ++i) {
        if (m_cells.at(i).entry >= 0 && m_cells.at(i).rect.contains(point))
            return m_cells.at(i).entry;
    }
    return -1;
}

void VaultEntrySlivers::mousePressEvent(QMouseEvent *event)
{
    // Any new press, whatever its button, first drops the previous one. One that misses the
    // entries leaves no id and no running timer.
    m_hold->stop();
    m_held = false;
    m_pressedId.clear();
    const int index = event->button() == Qt::LeftButton ? cellAt(event->position().toPoint()) : -1;
    if (index < 0)
        return;
    m_pressAt = event->position().toPoint();
    // Kept as an id because the list may be replaced during the hold, which would make an index
    // point elsewhere.
    m_pressedId = m_entries.at(index).id();
    m_hold->start(LongPress::holdMs);
}

void VaultEntrySlivers::mouseMoveEvent(QMouseEvent *event)
{
    // A press that wanders off is no longer held on its entry.
    if (m_hold->isActive()
        && (event->position().toPoint() - m_pressAt).manhattanLength() > QApplication::startDragDistance())
        m_hold->stop();
}

void VaultEntrySlivers::holdEnded()
{
    const auto held = std::find_if(
        m_entries.cbegin(), m_entries.cend(), [this](const VaultEntry &entry) { return entry.id() == m_pressedId; });
    // The entry may have gone during the hold; then no signal is sent and m_held stays false.
    if (held == m_entries.cend())
        return;
    // Set before the signal, so the coming release is swallowed whatever the handler does to the
    // list.
    m_held = true;
    // A copy: the handler may replace the list.
    const VaultEntry entry = *held;
    Q_EMIT entryLongPressed(entry);
}

void VaultEntrySlivers::mouseReleaseEvent(QMouseEvent *event)
{
    m_hold->stop();
    // Reads and clears the flag in one step, so a long press swallows one left release. The button
    // is tested first, so a right release leaves the flag alone.
    if (event->button() == Qt::LeftButton && std::exchange(m_held, false))
        return;
    const int index = cellAt(event->position().toPoint());
    if (index < 0)
        return;
    // A copy: the handler may replace the list.
    const VaultEntry entry = m_entries.at(index);
    if (event->button() == Qt::LeftButton)
        Q_EMIT entryTapped(entry);
    else if (event->button() == Qt::RightButton)
        Q_EMIT entryLongPressed(entry);
}
