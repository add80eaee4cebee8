/*
 * Paints and lays out a horizontal row of fixed-width tiles, with the folder tiles first and the
 * tile for making a folder after them. FolderStripTile draws itself from whatever setContent
 * stored last; its two subclasses just supply that content. FolderStrip::setFolders takes the
 * complete current list, reuses tiles whose ids are still in it, drops the others and then levels
 * the heights. Clicks leave as openRequested with the folder's id, or as newRequested, so the
 * strip itself opens and creates nothing.
 */
#include "widgets/notes/folder_strip.h"

#include "data/vault_folder_icons.h"
#include "services/notes/notes_service.h"
#include "ui/app_colors.h"
#include "ui/fonts.h"
#include "widgets/clamped_lines.h"
#include "widgets/notes/accent_icon_box.h"
#include "widgets/notes/vault_tile_look.h"

#include <QFontMetricsF>
#include <QHBoxLayout>
#include <QPainter>
#include <QScrollBar>
#include <QSet>

namespace {

constexpr int stripTileWidth = 152;
constexpr char16_t createFolderGlyph = 0xe2cc;

} // namespace

FolderStripTile::FolderStripTile(bool isNewTile, QWidget *parent)
    : QAbstractButton(parent)
    , m_isNewTile(isNewTile)
{
    setCursor(Qt::PointingHandCursor);
    setFixedWidth(stripTileWidth);
}

// An empty subtitle changes the layout too: sizeHint then reserves one title line instead of two,
// and titleLines lets the title run to four lines instead of two.
void FolderStripTile::setContent(
    const QString &icon, const QColor &accent, const QString &title, const QString &subtitle)
{
    m_icon = icon;
    m_accent = accent;
    m_title = title;
    m_subtitle = subtitle;
    // The text is painted by hand, so there is no child label for a screen reader to find. A title
    // "Work" with subtitle "3" is announced as "Work, 3".
    setAccessibleName(subtitle.isEmpty() ? title : QString(title + QStringLiteral(", ") + subtitle));
    // Gaining or losing the subtitle changes sizeHint, so the layout must be told as well as the
    // painting.
    updateGeometry();
    update();
}

QSize FolderStripTile::sizeHint() const
{
    // Room for the icon box or the title's lines, whichever is taller, inside a padding of 12.
    const qreal titleLines = m_subtitle.isEmpty() ? 1 : 2;
    // With a subtitle this is 2 * 17.5 + 2 + 15.6 = 52.6, which rounds up to 53 and gives a height
    // of 77 with the padding. Without one, 17.5 is below the minimum of 36, so the height is 60.
    const qreal text = titleLines * 14 * 1.25 + (m_subtitle.isEmpty() ? 0 : 2 + 12 * 1.3);
    return {stripTileWidth, int(std::ceil(std::max(36.0, text))) + 24};
}

QFont FolderStripTile::titleFont()
{
    return Fonts::text(14, 800);
}

qreal FolderStripTile::textLeft()
{
    return 12 + AccentIconBox::side + 10;
}

// The width must stay equal to textWidth in paintEvent; otherwise lines wrapped here would not
// match the space they are drawn in.
QStringList FolderStripTile::titleLines() const
{
    return clampedLines(m_title, titleFont(), width() - 12 - textLeft(), m_subtitle.isEmpty() ? 4 : 2);
}

void FolderStripTile::paintEvent(QPaintEvent *)
{
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    painter.setPen(
        QPen(m_isNewTile ? AppColors::pick(0xFF334155, 0xFFCBD5E1) : AppColors::pick(0xFF1E293B, 0xFFE2E8F0), 1));
    painter.setBrush(m_isNewTile ? AppColors::pick(0xFF080D1A, 0xFFF8FAFC) : AppColors::pick(0xFF0F172A, 0xFFFFFFFF));
    // The outline is one pixel wide and centred on its path, so the half-pixel inset keeps it
    // whole inside the widget.
    painter.drawRoundedRect(QRectF(rect()).adjusted(0.5, 0.5, -0.5, -0.5), 16, 16);
    const QRectF box(12, (height() - AccentIconBox::side) / 2.0, AccentIconBox::side, AccentIconBox::side);
    paintAccentIconBox(painter, box, m_icon, m_accent);

    const qreal left = textLeft();
    const qreal textWidth = width() - 12 - left;
    const qreal titleLine = 14 * 1.25;
    const QStringList lines = titleLines();
    const qreal titleHeight = titleLine * qreal(lines.size());
    const qreal subtitleHeight = m_subtitle.isEmpty() ? 0 : 2 + 12 * 1.3;
    // Title and subtitle are centred as one block. At height 77, one title line and a subtitle
    // take 17.5 + 17.6 = 35.1, so y starts at 20.95.
    qreal y = (height() - titleHeight - subtitleHeight) / 2;
    painter.setFont(titleFont());
    painter.setPen(m_isNewTile ? m_accent : AppColors::pick(0xFFFFFFFF, 0xFF0F172A));
    for (qsizetype line = 0; line < lines.size(); ++line) {
        painter.drawText(QRectF(left, y + titleLine * qreal(line), textWidth, titleLine),
            Qt::AlignLeft | Qt::AlignVCenter | Qt::TextDontClip, lines.at(line));
    }
    if (!m_subtitle.isEmpty()) {
        y += titleHeight + 2;
        painter.setFont(Fonts::text(12));
        painter.setPen(AppColors::pick(0xFF94A3B8, 0xFF64748B));
        painter.drawText(QRectF(left, y, textWidth, 12 * 1.3), Qt::AlignLeft | Qt::AlignVCenter,
            QFontMetricsF(painter.font()).elidedText(m_subtitle, Qt::ElideRight, textWidth));
    }
}

FolderTile::FolderTile(QWidget *parent)
    : FolderStripTile(false, parent)
{ }

void FolderTile::setFolder(const NoteFolder &folder, int itemCount)
{
    setObjectName(QStringLiteral("folder-tile-") + folder.id);
    setContent(FolderIcons::of(folder.iconKey), folderAccent(folder), folder.name, itemCountLabel(itemCount));
}

NewFolderTile::NewFolderTile(const QString &label, QWidget *parent)
    : FolderStripTile(true, parent)
{
    setObjectName(QStringLiteral("folder-tile-new"));
    setContent(QString(QChar(createFolderGlyph)), QColor::fromRgba(0xFF0066FF), label, {});
}

FolderStrip::FolderStrip(NotesService &notes, const QString &newLabel, QWidget *parent)
    : QScrollArea(parent)
    , m_notes(notes)
{
    setFrameShape(QFrame::NoFrame);
    setWidgetResizable(true);
    setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Fixed);
    auto *content = new QWidget;
    m_row = new QHBoxLayout(content);
    m_row->setContentsMargins(16, 0, 16, 0);
    m_row->setSpacing(10);
    m_newTile = new NewFolderTile(newLabel);
    connect(m_newTile, &QAbstractButton::clicked, this, &FolderStrip::newRequested);
    m_row->addWidget(m_newTile);
    m_row->addStretch(1);
    setWidget(content);
    content->setAutoFillBackground(false);
    viewport()->setAutoFillBackground(false);
    // Gives the strip its fixed height before any folders arrive. It uses m_row and m_newTile, so
    // it has to come after both are set up.
    setFolders({});
}

void FolderStrip::setFolders(const QList<NoteFolder> &folders)
{
    QSet<QString> shown;
    // The new tile and the stretch stay last; folder tiles are put back in order, each kept by its id.
    while (m_row->count() > 2)
        delete m_row->takeAt(0);
    // Starting from the new tile means an empty list still yields a usable height.
    int height = m_newTile->sizeHint().height();
    for (const NoteFolder &folder : folders) {
        FolderTile *tile = m_tiles.value(folder.id);
        if (!tile) {
            tile = new FolderTile;
            // The click handler outlives this loop, so it captures its own copy of the id and not
            // the folder reference.
            const QString id = folder.id;
            connect(tile, &QAbstractButton::clicked, this, [this, id] { Q_EMIT openRequested(id); });
            m_tiles.insert(id, tile);
        }
        tile->setFolder(folder, m_notes.itemCount(folder.id));
        // Counting back from the end puts the tile just before the new tile: index 0 when only the
        // two fixed items are there, then 1, then 2.
        m_row->insertWidget(m_row->count() - 2, tile);
        height = std::max(height, tile->sizeHint().height());
        shown.insert(folder.id);
    }
    for (auto it = m_tiles.begin(); it != m_tiles.end();) {
        if (shown.contains(it.key())) {
            ++it;
            continue;
        }
        // Deletion is deferred because a refresh can be set off by a click on this very tile,
        // which would still be emitting its signal.
        it.value()->deleteLater();
        it = m_tiles.erase(it);
    }
    // Every tile takes the tallest tile's height.
    m_newTile->setFixedHeight(height);
    for (FolderTile *tile : std::as_const(m_tiles))
        tile->setFixedHeight(height);
    setFixedHeight(height);
}
