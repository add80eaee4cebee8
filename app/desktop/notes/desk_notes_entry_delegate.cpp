/*
 * Draws the rows of the notes list as cards and answers hovers over their tags. For a row, paint
 * lays down a cached frame pixmap, then the note or file body inside the padding, then one line of
 * small pieces along the bottom. No layout is stored between calls: paint and helpEvent both work
 * out the rectangles through cardRow, cardInner, cardMetaRow and cardMetaPieces, so a tooltip's
 * hover area matches its painted pill as long as both keep using them. The state kept is the frame
 * cache, which the const paint path fills.
 */
#include "desktop/notes/desk_notes_entry_delegate.h"

#include "data/vault_note_colors.h"
#include "desktop/notes/desk_notes_entry_model.h"
#include "desktop/notes/desk_notes_texts.h"
#include "ui/app_colors.h"
#include "ui/fonts.h"
#include "ui/material_icons.h"
#include "ui/scroll_bar_look.h"
#include "widgets/notes/file_tile.h"
#include "widgets/notes/note_card.h"
#include "widgets/notes/notes_card_metrics.h"
#include "widgets/notes/vault_tile_look.h"

#include <algorithm>
#include <cmath>
#include <QAbstractItemView>
#include <QFontMetrics>
#include <QHelpEvent>
#include <QPainter>
#include <QScrollBar>
#include <QTextLayout>
#include <QToolTip>

namespace {

constexpr char16_t cardPinGlyph = 0xf10d;
constexpr char16_t parkedTagGlyph = 0xe156;
constexpr qreal entryCardPadding = 14;
constexpr qreal thumbnailSide = 36;

// The alpha passed in replaces the one in rgb, so a caller gives an opaque colour and the share to
// keep: 0.14 makes a 14 percent wash.
QColor cardAlpha(QRgb rgb, double alpha)
{
    QColor color = QColor::fromRgba(rgb);
    color.setAlphaF(alpha);
    return color;
}

QColor cardMetaColor()
{
    return AppColors::pick(0xFF94A3B8, 0xFF475569);
}

QFont cardMetaFont()
{
    return Fonts::text(12);
}

QFont cardTagFont()
{
    return Fonts::text(12, 600);
}

// Up to maxLines lines of the text, the last cut with an ellipsis; returns the height used.
qreal paintCardLines(QPainter &painter, const QString &text, const QRectF &rect, int maxLines, qreal lineHeight)
{
    const QFontMetricsF metrics(painter.font());
    // Shaping is what a card's paint costs: no line holds more than a character per 3 pixels, so
    // the rest of a long text is never laid out, and whole lines are drawn as laid out.
    const QString shaped = text.left(qsizetype(maxLines * rect.width() / 3) + 1);
    // For 2 lines at a width of 300 at most 201 characters are shaped. The cut test below compares
    // with the full text's length, so characters dropped here still count as text that did not
    // fit.
    QTextLayout layout(shaped, painter.font());
    layout.beginLayout();
    QString cutLine;
    int lines = 0;
    for (; lines < maxLines; ++lines) {
        QTextLine line = layout.createLine();
        if (!line.isValid())
            break;
        line.setLineWidth(rect.width());
        // Centres the font's own height in the line's slot: with lineHeight 19 and a font 17 high,
        // the second line starts at 19 + 1 = 20.
        line.setPosition(QPointF(0, lines * lineHeight + (lineHeight - metrics.height()) / 2));
        // Text is left over after the last permitted line, so that line is replaced by everything
        // from its start on, elided to the width. Eliding just the line's own characters would add
        // no ellipsis, as they fit.
        if (lines == maxLines - 1 && line.textStart() + line.textLength() < text.size()) {
            cutLine = metrics.elidedText(shaped.mid(line.textStart()), Qt::ElideRight, rect.width());
            // The break skips the loop's own increment, so the cut line is counted here to be part
            // of the returned height.
            ++lines;
            break;
        }
    }
    layout.endLayout();
    // The cut line was laid out as well but is drawn as a plain string below, so it is left out of
    // the lines drawn from the layout; otherwise both versions would overlap.
    const int whole = cutLine.isNull() ? lines : lines - 1;
    for (int index = 0; index < whole; ++index)
        layout.lineAt(index).draw(&painter, rect.topLeft());
    // Drawing at a point places the baseline, not the top, hence the ascent on top of the centring
    // used for the laid-out lines.
    if (!cutLine.isNull())
        painter.drawText(QPointF(rect.left(),
                             rect.top() + whole * lineHeight + (lineHeight - metrics.height()) / 2 + metrics.ascent()),
            cutLine);
    return lines * lineHeight;
}

// One piece of the card's bottom row: the date line, a tag pill or the archived mark.
struct CardMetaPiece
{
    enum class Kind { date, session, parked, archived };
    Kind kind;
    QString text;
    // Empty for a piece that shows nothing on hover; helpEvent skips those.
    QString tooltip;
    // Left empty until cardMetaPieces places the piece. It shares the coordinates of the item
    // rectangle, which lets helpEvent test the mouse position against it directly.
    QRectF rect;
};

constexpr qreal tagSide = 8;
constexpr qreal tagIcon = 12;

qreal cardMetaRowHeight()
{
    // 12 * 1.3 = 15.6, rounded up to 16, plus 4 gives 20.
    return std::ceil(12 * 1.3) + 4;
}

// The bottom row in one line, 8 apart: the date line first, then the tags, each cut to the
// width left (a tag with too little room left is dropped, as the fixed card height has no room
// for a second line).
QList<CardMetaPiece> cardMetaPieces(const VaultEntry &entry, const QString &folderName, const QRectF &row)
{
    QString dateLine = DeskNotesTexts::date(entry.updatedAt());
    if (!folderName.isEmpty())
        dateLine += QStringLiteral(" · ") + folderName;
    // The order of appending is the order from left to right, and also the order of survival: when
    // the room runs out, pieces are dropped from the end.
    QList<CardMetaPiece> pieces{{CardMetaPiece::Kind::date, dateLine, QString(), {}}};
    if (entry.isNote()) {
        const Note &note = entry.note();
        if (note.session) {
            const QString topic = note.session->topic.value_or(QString()).trimmed();
            pieces.append({CardMetaPiece::Kind::session, DeskNotesTexts::sessionTag(*note.session),
                DeskNotesTexts::sessionLinkLabel(*note.session)
                    + (topic.isEmpty() ? QString() : QStringLiteral(" · ") + topic),
                {}});
        }
        if (note.origin == NoteOrigin::distraction || note.origin == NoteOrigin::sessionCapture)
            pieces.append(
                {CardMetaPiece::Kind::parked, QStringLiteral("Parked"), QStringLiteral("Parked thought"), {}});
        if (note.archived)
            pieces.append({CardMetaPiece::Kind::archived, QStringLiteral("Archived"), QString(), {}});
    }
    const QFontMetricsF metaMetrics(cardMetaFont());
    const QFontMetricsF tagMetrics(cardTagFont());
    // A piece has to be measured in the font paintCardMetaRow draws it with, or its text would
    // overrun or underfill its rectangle. The archived mark is drawn in the tag weight too, though
    // it is no pill.
    const auto metricsOf = [&](const CardMetaPiece &piece) -> const QFontMetricsF & {
        return piece.kind == CardMetaPiece::Kind::date ? metaMetrics : tagMetrics;
    };
    const auto chromeOf = [](const CardMetaPiece &piece) {
        const bool pill = piece.kind == CardMetaPiece::Kind::session || piece.kind == CardMetaPiece::Kind::parked;
        // What a pill needs besides its text: 8 padding on both sides, the icon of 12 and 4
        // between icon and text, 32 in all.
        return pill ? 2 * tagSide + tagIcon + 4 : 0.0;
    };
    // Text widths, then what is too much for the line: the session topic gives way first, then
    // the folder name on the date line, so the short tags after them stay whole.
    QList<qreal> widths;
    // The loop adds a gap of 8 after every piece, the last included, so one gap is taken off in
    // advance. With a row of 300, a date of 200 and a session text of 120: -308 + 208 + 160 = 60
    // too much.
    qreal excess = -row.width() - 8;
    for (const CardMetaPiece &piece : pieces) {
        widths.append(metricsOf(piece).horizontalAdvance(piece.text));
        excess += widths.last() + chromeOf(piece) + 8;
    }
    for (const CardMetaPiece::Kind yielding : {CardMetaPiece::Kind::session, CardMetaPiece::Kind::date}) {
        for (qsizetype i = 0; i < pieces.size() && excess > 0; ++i) {
            if (pieces[i].kind != yielding)
                continue;
            // A text gives up what is needed but keeps at least 48, and one already shorter gives
            // nothing. In the example above the session text could give 72, gives 60 and ends at
            // 60, and the date line stays whole.
            const qreal given = std::min(excess, std::max(0.0, widths[i] - 48));
            widths[i] -= given;
            excess -= given;
        }
    }
    QList<CardMetaPiece> placed;
    qreal x = row.left();
    for (qsizetype i = 0; i < pieces.size(); ++i) {
        CardMetaPiece piece = pieces[i];
        const qreal chrome = chromeOf(piece);
        // The half pixel of slack keeps rounding from eliding a text that has exactly its measured
        // width. The second bound covers the case where the yielding pieces could not give enough.
        const qreal room = std::min(widths[i] + 0.5, row.right() - x - chrome);
        // With less than 24 for the text, this piece and the ones after it are left out. Callers
        // can therefore get fewer pieces than the entry has marks, or none in a very narrow row.
        if (room < 24)
            break;
        piece.text = metricsOf(piece).elidedText(piece.text, Qt::ElideRight, room);
        // Measured again after eliding, so that a pill closes tightly around its shortened text
        // and the next piece moves up to it.
        const qreal width = metricsOf(piece).horizontalAdvance(piece.text) + chrome;
        piece.rect = QRectF(x, row.top(), width, row.height());
        placed.append(piece);
        x += width + 8;
    }
    return placed;
}

// Draws the pieces where cardMetaPieces put them and decides no positions of its own, apart from
// the icon and text inside a pill.
void paintCardMetaRow(QPainter &painter, const QList<CardMetaPiece> &pieces)
{
    for (const CardMetaPiece &piece : pieces) {
        const bool archived = piece.kind == CardMetaPiece::Kind::archived;
        if (piece.kind == CardMetaPiece::Kind::date || archived) {
            painter.setFont(archived ? Fonts::text(12, 600) : cardMetaFont());
            painter.setPen(cardMetaColor());
            painter.drawText(piece.rect, Qt::AlignLeft | Qt::AlignVCenter, piece.text);
            continue;
        }
        const bool session = piece.kind == CardMetaPiece::Kind::session;
        const QColor foreground
            = session ? AppColors::pick(0xFF7DD3FC, 0xFF075985) : AppColors::pick(0xFFFBBF24, 0xFF92400E);
        painter.setPen(Qt::NoPen);
        painter.setBrush(session ? cardAlpha(0xFF38BDF8, 0.14) : cardAlpha(0xFFF59E0B, 0.16));
        painter.drawRoundedRect(piece.rect, piece.rect.height() / 2, piece.rect.height() / 2);
        const QRectF icon(piece.rect.left() + tagSide, piece.rect.top(), tagIcon, piece.rect.height());
        MaterialIcons::paint(painter, icon, session ? MaterialIcons::timer : parkedTagGlyph, tagIcon, foreground);
        painter.setFont(cardTagFont());
        painter.setPen(foreground);
        // Takes the same 32 off again that cardMetaPieces added, so a pill 92 wide leaves 60 for
        // its text.
        painter.drawText(QRectF(icon.right() + 4, piece.rect.top(), piece.rect.right() - tagSide - icon.right() - 4,
                             piece.rect.height()),
            Qt::AlignLeft | Qt::AlignVCenter, piece.text);
    }
}

// The half pixel puts a one pixel outline on pixel centres, and the bottom also gives up the gap
// to the next card. A row of 400 by 100 at the origin has its card from 0.5 to 399.5 across and
// 0.5 to 91.5 down; the padding then leaves 14.5 to 385.5 and 14.5 to 77.5. The card's rectangle
// is computed likewise in paint and frame, so the three must change together.
QRectF cardInner(const QRect &rowRect)
{
    const QRectF card = QRectF(rowRect).adjusted(0.5, 0.5, -0.5, -DeskNotesEntryDelegate::cardGap - 0.5);
    return card.adjusted(entryCardPadding, entryCardPadding, -entryCardPadding, -entryCardPadding);
}

// Anchored to the bottom of the card, so the row sits at the same height however long the body is.
// A file's row starts 48 further right, clear of the thumbnail and in line with the name.
QRectF cardMetaRow(const QRectF &inner, bool file)
{
    const qreal left = file ? inner.left() + thumbnailSide + 12 : inner.left();
    return {left, inner.bottom() - cardMetaRowHeight(), inner.right() - left, cardMetaRowHeight()};
}

// The glyph is 14 wide and follows its text after 6, which is the 20 the callers reserve as
// pinRoom.
void paintPin(QPainter &painter, qreal left, qreal top, qreal lineHeight)
{
    MaterialIcons::paint(painter, QRectF(left, top, 14, lineHeight), cardPinGlyph, 14, cardMetaColor());
}

void paintNoteBody(QPainter &painter, const Note &note, const QRectF &inner)
{
    const QString title = NoteCard::displayTitle(note);
    QFont titleFont = Fonts::text(14, 700);
    // An empty text note gets its title in italics and the muted colour; an empty note of another
    // kind keeps the normal look.
    const bool blank = note.isEmpty() && note.kind == NoteKind::text;
    titleFont.setItalic(blank);
    painter.setFont(titleFont);
    painter.setPen(blank ? cardMetaColor() : AppColors::pick(0xFFFFFFFF, 0xFF0F172A));
    const QFontMetricsF titleMetrics(titleFont);
    const qreal pinRoom = note.pinned ? 20 : 0;
    qreal titleLeft = inner.left();
    if (NoteColors::normalize(note.colorKey) != QStringLiteral("default")) {
        // The dot needs no pen, but the title after it is drawn with the pen set above; without
        // the restore it would not show.
        painter.save();
        painter.setPen(Qt::NoPen);
        painter.setBrush(QColor::fromRgba(NoteColors::of(note.colorKey).accent));
        painter.drawEllipse(QRectF(titleLeft, inner.top() + (titleMetrics.height() - 8) / 2, 8, 8));
        painter.restore();
        // 8 for the dot and 8 of space. The title's elision and the pin's position both count from
        // the moved edge.
        titleLeft += 16;
    }
    const QString shownTitle = titleMetrics.elidedText(title, Qt::ElideRight, inner.right() - titleLeft - pinRoom);
    painter.drawText(QPointF(titleLeft, inner.top() + titleMetrics.ascent()), shownTitle);
    if (note.pinned)
        paintPin(
            painter, titleLeft + titleMetrics.horizontalAdvance(shownTitle) + 6, inner.top(), titleMetrics.height());
    const QString preview = DeskNotesTexts::preview(note);
    if (preview.isEmpty())
        return;
    const QFont previewFont = Fonts::text(13);
    painter.setFont(previewFont);
    painter.setPen(AppColors::pick(0xFFCBD5E1, 0xFF334155));
    const qreal top = inner.top() + titleMetrics.height() + 6;
    const qreal line = QFontMetricsF(previewFont).height() * 1.1;
    // paintCardLines reads the corner and width of this rectangle but not its height, so it is the
    // limit of 2 lines that bounds the preview.
    paintCardLines(
        painter, preview, QRectF(inner.left(), top, inner.width(), cardMetaRow(inner, false).top() - top), 2, line);
}

void paintFileBody(QPainter &painter, const VaultFile &file, const QImage &picture, const QRectF &inner)
{
    FileThumbnail::paint(painter, QRectF(inner.topLeft(), QSizeF(thumbnailSide, thumbnailSide)), file, picture);
    const qreal left = inner.left() + thumbnailSide + 12;
    const qreal pinRoom = file.pinned ? 20 : 0;
    const QFont nameFont = Fonts::text(14, 700);
    painter.setFont(nameFont);
    painter.setPen(AppColors::pick(0xFFFFFFFF, 0xFF0F172A));
    const QFontMetricsF nameMetrics(nameFont);
    // 14 * 1.3 = 18.2, rounded up to 19, so a name takes up 19 or 38.
    const qreal nameLine = std::ceil(14 * 1.3);
    const qreal nameWidth = inner.right() - left - pinRoom;
    const qreal used
        = paintCardLines(painter, file.displayName, QRectF(left, inner.top(), nameWidth, 2 * nameLine), 2, nameLine);
    if (file.pinned) {
        const qreal lastLine = std::min(nameMetrics.horizontalAdvance(file.displayName), nameWidth);
        // After a name of one line the pin follows the text; after a name of two lines it goes to
        // the right edge of the first line, in the room kept free by pinRoom.
        paintPin(painter, used > nameLine ? inner.right() - 14 : left + lastLine + 6, inner.top(), nameLine);
    }
    const QFont metaLineFont = Fonts::text(13);
    painter.setFont(metaLineFont);
    painter.setPen(AppColors::pick(0xFFCBD5E1, 0xFF334155));
    const QFontMetricsF metaMetrics(metaLineFont);
    // Hangs below the height the name really used, so a short name pulls the details line up with
    // it.
    const qreal metaTop = inner.top() + used + 4;
    painter.drawText(QPointF(left, metaTop + metaMetrics.ascent()),
        metaMetrics.elidedText(fileMetaLine(file), Qt::ElideRight, inner.right() - left));
}

} // namespace

// The model is held by reference and read on every paint and hover, so it must outlive the
// delegate.
DeskNotesEntryDelegate::DeskNotesEntryDelegate(const DeskNotesEntryModel &model, QObject *parent)
    : QStyledItemDelegate(parent)
    , m_model(model)
{ }

int DeskNotesEntryDelegate::rowHeight()
{
    return int(std::ceil(NotesCardMetrics::listExtent(1.0))) + cardGap;
}

QRect DeskNotesEntryDelegate::cardRow(const QStyleOptionViewItem &option)
{
    // The list's right edge is its scroll bar's lane, as the search field and chips above leave
    // it: a card ends where they end whether the bar shows or not.
    const auto *list = qobject_cast<const QAbstractScrollArea *>(option.widget);
    // A hidden bar gives its lane to the viewport, so the item is wider by that much and the card
    // is cut back; with the bar showing, the viewport has already lost the lane. If the option's
    // widget is no scroll area, the rectangle stays as it is.
    const bool laneFree = list && !list->verticalScrollBar()->isVisible();
    return option.rect.adjusted(0, 0, laneFree ? -ScrollBarLook::thickness : 0, 0);
}

QSize DeskNotesEntryDelegate::sizeHint(const QStyleOptionViewItem &, const QModelIndex &) const
{
    // The list lays every card as wide as its viewport, which a scroll bar coming or a narrower
    // pane changes; a card that asked for the width it was first measured at would stay that wide.
    return {1, rowHeight()};
}

void DeskNotesEntryDelegate::paint(
    QPainter *painter, const QStyleOptionViewItem &option, const QModelIndex &index) const
{
    const int row = index.row();
    const VaultEntry &entry = m_model.entryAt(row);
    const bool selected = m_model.isSelected(row);
    const bool focused = option.state & QStyle::State_HasFocus;
    const QRect cardRect = cardRow(option);
    painter->save();
    painter->drawPixmap(
        cardRect.topLeft(), frame(cardRect.size(), selected, focused, painter->device()->devicePixelRatioF()));
    painter->setRenderHint(QPainter::Antialiasing);
    const QRectF card = QRectF(cardRect).adjusted(0.5, 0.5, -0.5, -cardGap - 0.5);
    // Keeps a body that is too tall or too wide from painting over the neighbouring rows.
    painter->setClipRect(card);

    const QRectF inner = cardInner(cardRect);
    if (entry.isNote())
        paintNoteBody(*painter, entry.note(), inner);
    else
        paintFileBody(*painter, entry.file(), m_model.thumbnailAt(row), inner);
    paintCardMetaRow(*painter, cardMetaPieces(entry, m_model.folderNameAt(row), cardMetaRow(inner, !entry.isNote())));
    painter->restore();
}

const QPixmap &DeskNotesEntryDelegate::frame(QSize size, bool selected, bool focused, qreal ratio) const
{
    // Whatever changes the look of the frame has to be in this key, or a stale pixmap is drawn. A
    // selected, unfocused card of 400 by 100 in the dark theme at ratio 2 gives "400x100 101 2".
    const QString key = QStringLiteral("%1x%2 %3%4%5 %6")
                            .arg(size.width())
                            .arg(size.height())
                            .arg(int(selected))
                            .arg(int(focused))
                            .arg(int(AppColors::isDark()))
                            .arg(ratio);
    auto found = m_frames.constFind(key);
    if (found != m_frames.constEnd())
        return *found;
    // One size and ratio has at most eight combinations of selected, focused and dark, but
    // resizing the pane brings a new size at each step. Dropping the lot is enough, since a frame
    // is cheap to draw again. It also ends the life of references returned earlier, so a caller
    // uses the result before asking for another.
    if (m_frames.size() >= 16)
        m_frames.clear();
    // Allocated in device pixels and then marked with the ratio, so the drawing below stays in
    // logical units and is sharp on dense screens.
    QPixmap pixmap(size * ratio);
    pixmap.setDevicePixelRatio(ratio);
    pixmap.fill(Qt::transparent);
    QPainter painter(&pixmap);
    painter.setRenderHint(QPainter::Antialiasing);
    const QRectF card = QRectF(QPointF(0, 0), QSizeF(size)).adjusted(0.5, 0.5, -0.5, -cardGap - 0.5);
    const QColor fill = selected ? (AppColors::isDark() ? QColor::fromRgba(0xFF0B1A38) : QColor::fromRgba(0xFFE9F0FD))
                                 : AppColors::pick(0xFF0F172A, 0xFFFFFFFF);
    QPen outline(selected ? cardAlpha(0xFF0066FF, 0.6) : AppColors::pick(0xFF1E293B, 0xFFE2E8F0), 1);
    // Focus replaces the outline alone; the fill goes on showing whether the card is selected.
    if (focused)
        outline = QPen(QColor::fromRgba(0xFF0066FF), 2);
    painter.setPen(outline);
    painter.setBrush(fill);
    painter.drawRoundedRect(card, 14, 14);
    painter.end();
    return *m_frames.insert(key, pixmap);
}

bool DeskNotesEntryDelegate::helpEvent(
    QHelpEvent *event, QAbstractItemView *view, const QStyleOptionViewItem &option, const QModelIndex &index)
{
    if (event->type() != QEvent::ToolTip || !index.isValid())
        return QStyledItemDelegate::helpEvent(event, view, option, index);
    const VaultEntry &entry = m_model.entryAt(index.row());
    // Laid out afresh by the same steps as in paint, so a pill that was dropped or shortened there
    // has no hover area here either.
    const QRectF inner = cardInner(cardRow(option));
    for (const CardMetaPiece &piece :
        cardMetaPieces(entry, m_model.folderNameAt(index.row()), cardMetaRow(inner, !entry.isNote()))) {
        if (!piece.tooltip.isEmpty() && piece.rect.contains(event->pos())) {
            // With the pill's rectangle given, Qt hides the tip once the mouse leaves the pill,
            // even if it stays on the same card.
            QToolTip::showText(event->globalPos(), piece.tooltip, view, piece.rect.toAlignedRect());
            return true;
        }
    }
    // Away from the pills a tip still showing is taken down. Returning true keeps the default
    // handling, which would ask the model for a tooltip, out of it.
    QToolTip::hideText();
    event->ignore();
    return true;
}
