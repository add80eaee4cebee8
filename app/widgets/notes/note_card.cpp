/*
 * Paints a note card from a stored copy of the note and turns mouse and key input into two
 * signals. setNote and setSelected change state and ask for a repaint; paintEvent then draws the
 * background and border, the title, the preview, the footer and the badge, in that order. The
 * title step lowers the top of the shared area, so the preview takes whatever height the title and
 * the footer leave. The two free functions at the end draw marks at positions chosen by their
 * caller, and restore the painter afterwards.
 */
#include "widgets/notes/note_card.h"

#include "data/vault_note_colors.h"
#include "ui/app_colors.h"
#include "ui/fonts.h"
#include "ui/material_icons.h"
#include "widgets/clamped_lines.h"
#include "widgets/notes/notes_card_metrics.h"

#include <cmath>
#include <QFontMetricsF>
#include <QKeyEvent>
#include <QMouseEvent>
#include <QPainter>
#include <QPainterPath>

namespace {

constexpr qreal cardPadding = 12;
constexpr char16_t pinGlyph = 0xf10d;
constexpr char16_t folderGlyph = 0xe2c7;

QColor cardGrey()
{
    return AppColors::pick(0xFF64748B, 0xFF94A3B8);
}

// Draws text in at most `maxLines` lines of `lineHeight`, keeping its line breaks; the last shown
// line ends with an ellipsis when text remains. Returns the lines drawn.
QStringList paintWrapped(
    QPainter &painter, const QString &text, const QFont &font, const QRectF &area, int maxLines, qreal lineHeight)
{
    const QFontMetricsF metrics(font);
    const QStringList lines = clampedLines(text, font, area.width(), maxLines);
    painter.setFont(font);
    qreal y = area.top();
    for (const QString &line : lines) {
        // drawText takes a baseline, so half the spare height goes above the glyphs and the ascent
        // is added. With a line height of 20, a font height of 16 and an ascent of 12, the
        // baseline lies 2 + 12 = 14 below the top of the line.
        painter.drawText(QPointF(area.left(), y + (lineHeight - metrics.height()) / 2 + metrics.ascent()), line);
        y += lineHeight;
    }
    return lines;
}

} // namespace

NoteCard::NoteCard(bool compact, QWidget *parent)
    : QWidget(parent)
    , m_compact(compact)
{
    // Without a focus policy the card would get no key presses, and keyPressEvent could not stand
    // in for a click.
    setFocusPolicy(Qt::StrongFocus);
    setCursor(Qt::PointingHandCursor);
    setAttribute(Qt::WA_Hover);
}

// Tries the trimmed title first, then the content, then a fixed wording, so the result is never
// empty. A checklist is named by its first item that isn't blank, whether checked or not, and its
// body isn't looked at.
QString NoteCard::displayTitle(const Note &note)
{
    const QString title = note.title.trimmed();
    if (!title.isEmpty())
        return title;
    if (note.kind == NoteKind::checklist) {
        for (const ChecklistItem &item : note.items) {
            const QString text = item.text.trimmed();
            if (!text.isEmpty())
                return text;
        }
        return QStringLiteral("Untitled checklist");
    }
    const QString body = note.body.trimmed();
    if (body.isEmpty())
        return QStringLiteral("Untitled note");
    // The body is trimmed before it is split, so leading blank lines are gone and the first line
    // has text. A line of 100 characters comes back as 80 plus the ellipsis; one of exactly 80 is
    // kept whole.
    const QString firstLine = body.section(QLatin1Char('\n'), 0, 0).trimmed();
    return firstLine.size() > 80 ? firstLine.left(80) + QStringLiteral("…") : firstLine;
}

// The origin is tested before the session link, so a reflection that also has a session shows the
// reflection mark. A note with neither gets no mark, which also leaves the tooltip empty and may
// drop the footer.
std::optional<NoteOriginMark> NoteCard::originMark(const Note &note)
{
    switch (note.origin) {
    case NoteOrigin::distraction:
    case NoteOrigin::sessionCapture:
        return NoteOriginMark{0xe54f, QStringLiteral("Parked thought")};
    case NoteOrigin::reflection:
        return NoteOriginMark{MaterialIcons::selfImprovement, QStringLiteral("Session reflection")};
    default:
        break;
    }
    if (note.session)
        return NoteOriginMark{MaterialIcons::timer, QStringLiteral("From a vorez session")};
    return std::nullopt;
}

void NoteCard::setNote(const Note &note, const std::optional<QString> &folderName)
{
    m_note = note;
    m_folderName = folderName;
    // The accessible name and the tooltip are derived from the note and set only here, so a
    // changed note has to come through setNote for them to stay in step with what is painted.
    setAccessibleName(displayTitle(note));
    const std::optional<NoteOriginMark> mark = originMark(note);
    setToolTip(mark ? mark->text : QString());
    update();
}

void NoteCard::setSelected(bool selected)
{
    if (selected == m_selected)
        return;
    m_selected = selected;
    update();
}

void NoteCard::paintEvent(QPaintEvent *)
{
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    const NoteColor &color = NoteColors::of(m_note.colorKey);
    // The key is normalized before the comparison, so any key that normalizes to "default" gets
    // the neutral border rather than an accent one.
    const bool plain = NoteColors::normalize(m_note.colorKey) == QStringLiteral("default");
    QPen border;
    if (m_selected) {
        border = QPen(QColor::fromRgba(0xFF0066FF), 2);
    } else if (plain) {
        border = QPen(AppColors::pick(0xFF1E293B, 0xFFE2E8F0), 1);
    } else {
        QColor accent = QColor::fromRgba(color.accent);
        accent.setAlphaF(AppColors::isDark() ? 0.45 : 0.35);
        border = QPen(accent, 1);
    }
    // Comes after the choice above because focus replaces whichever border was picked there, the
    // plain and the accent ones included.
    if (hasFocus())
        border = QPen(QColor::fromRgba(0xFF0066FF), 2);
    // A pen is centred on its outline. Moving the rectangle in by half the pen width keeps the
    // whole stroke inside the widget: 1 pixel for the 2 pixel border, half a pixel for the thin
    // one.
    const qreal inset = border.widthF() / 2;
    painter.setPen(border);
    painter.setBrush(QColor::fromRgba(AppColors::isDark() ? color.dark : color.light));
    painter.drawRoundedRect(QRectF(rect()).adjusted(inset, inset, -inset, -inset), 16, 16);

    QRectF area = QRectF(rect()).adjusted(cardPadding, cardPadding, -cardPadding, -cardPadding);
    const bool footer = m_folderName.has_value() || originMark(m_note).has_value();
    // Holds the gap above the footer as well as the chip's height. This must agree with the test
    // that calls paintFooter below, or the preview would either run into the footer or leave an
    // empty band.
    const qreal footerHeight = footer ? (m_compact ? 6 : 8) + NotesCardMetrics::chipHeight(1.0) : 0;
    // paintTitle takes the area by reference and moves its top down, so it has to run before the
    // preview. The bottom edge stays put, which lets the footer still be placed from
    // area.bottom().
    paintTitle(painter, area);
    paintPreview(painter, area.adjusted(0, 0, 0, -footerHeight));
    if (footer)
        paintFooter(painter,
            QRectF(area.left(), area.bottom() - NotesCardMetrics::chipHeight(1.0), area.width(),
                NotesCardMetrics::chipHeight(1.0)));
    if (m_selected)
        paintNotesSelectedBadge(painter, QPointF(width() - 6, 6));
}

// Draws the title and the pin, then moves the top of the area below them. With no title and no pin
// it leaves the area alone, so the preview starts at the card's padding.
void NoteCard::paintTitle(QPainter &painter, QRectF &area) const
{
    const QString title = m_note.title.trimmed();
    if (title.isEmpty() && !m_note.pinned)
        return;
    const qreal lineHeight = NotesCardMetrics::line(1.0, 15, 1.25);
    const qreal pinRoom = m_note.pinned ? 20 : 0;
    painter.setPen(AppColors::pick(0xFFFFFFFF, 0xFF0F172A));
    const QFont font = Fonts::text(15, 800);
    QStringList lines;
    if (!title.isEmpty()) {
        lines = paintWrapped(painter, title, font,
            QRectF(area.left(), area.top(), area.width() - pinRoom, area.height()), m_compact ? 2 : 4, lineHeight);
    }
    // A pinned note without a title still takes one line, as the pin needs a row to stand in.
    const qreal used = lineHeight * qreal(std::max<qsizetype>(1, lines.size()));
    if (m_note.pinned) {
        // The pin follows the end of the last title line after a gap of 4. With no title, -4
        // cancels that gap and puts the pin at the left edge. The upper bound keeps it inside the
        // 20 pixels withheld from the text: 4 of gap and 16 of icon.
        const qreal lastWidth = lines.isEmpty()
            ? -4
            : std::min(QFontMetricsF(font).horizontalAdvance(lines.last()), area.width() - pinRoom);
        MaterialIcons::paint(painter,
            QRectF(area.left() + lastWidth + 4, area.top() + used - lineHeight, 16, lineHeight), pinGlyph, 16,
            cardGrey());
    }
    area.setTop(area.top() + used + (m_compact ? 4 : 6));
}

// Draws only what fits in the area: checklist rows for a checklist, wrapped text otherwise. When
// not even one row fits, including when the title has used up the height, nothing is drawn.
void NoteCard::paintPreview(QPainter &painter, const QRectF &area) const
{
    const qreal lineHeight = NotesCardMetrics::line(1.0, 13, 1.35);
    const QFont font = Fonts::text(13);
    const QFontMetricsF metrics(font);
    if (m_note.kind == NoteKind::checklist) {
        const qreal rowHeight = std::max<qreal>(lineHeight, 16);
        // Half a pixel is taken off first, so a row counts only when the height exceeds its end by
        // that much. With rows of 18, a height of 72 gives 3 rows and 73 gives 4.
        const int rows = int(std::floor((area.height() - 0.5) / rowHeight));
        if (rows < 1)
            return;
        // Points into m_note.items, which stays unchanged while this const method runs. Blank
        // items are dropped here, so they neither take a row nor count towards the hidden ones.
        QList<const ChecklistItem *> items;
        for (const ChecklistItem &item : m_note.items) {
            if (!item.text.trimmed().isEmpty())
                items.append(&item);
        }
        QFont italic = font;
        italic.setItalic(true);
        if (items.isEmpty()) {
            painter.setFont(italic);
            painter.setPen(cardGrey());
            painter.drawText(QPointF(area.left(), area.top() + metrics.ascent()), QStringLiteral("Empty checklist"));
            return;
        }
        // When the items don't fit, the last row is given up for the "more" line, so one more item
        // is hidden. With 10 items and 4 rows, 3 are shown and the line reads "+ 7 more"; with a
        // single row, only that line is drawn.
        const int hidden = items.size() > rows ? int(items.size()) - rows + 1 : 0;
        const int shown = hidden > 0 ? rows - 1 : int(items.size());
        qreal y = area.top();
        for (int i = 0; i < shown; ++i) {
            const ChecklistItem &item = *items.at(i);
            const QColor tone = item.checked ? QColor::fromRgba(0xFF0066FF) : cardGrey();
            MaterialIcons::paint(
                painter, QRectF(area.left(), y, 14, rowHeight), item.checked ? 0xe834 : 0xe835, 14, tone);
            QFont itemFont = font;
            itemFont.setStrikeOut(item.checked);
            painter.setFont(itemFont);
            painter.setPen(item.checked ? cardGrey() : AppColors::pick(0xFFCBD5E1, 0xFF334155));
            painter.drawText(QPointF(area.left() + 20, y + (rowHeight - metrics.height()) / 2 + metrics.ascent()),
                metrics.elidedText(item.text.trimmed(), Qt::ElideRight, area.width() - 20));
            y += rowHeight;
        }
        if (hidden > 0) {
            painter.setFont(Fonts::text(13, 700));
            painter.setPen(cardGrey());
            painter.drawText(QPointF(area.left(), y + (rowHeight - metrics.height()) / 2 + metrics.ascent()),
                QStringLiteral("+ %1 more").arg(hidden));
        }
        return;
    }
    const int lines = int(std::floor((area.height() - 0.5) / lineHeight));
    if (lines < 1)
        return;
    const QString preview = m_note.preview();
    if (!preview.isEmpty()) {
        painter.setPen(AppColors::pick(0xFF94A3B8, 0xFF64748B));
        // An empty preview under a title draws nothing; the "Empty note" wording is kept for a
        // text note that has no title either.
        paintWrapped(painter, preview, font, area, lines, lineHeight);
    } else if (m_note.title.trimmed().isEmpty()) {
        QFont italic = font;
        italic.setItalic(true);
        painter.setFont(italic);
        painter.setPen(cardGrey());
        painter.drawText(QPointF(area.left(), area.top() + metrics.ascent()), QStringLiteral("Empty note"));
    }
}

void NoteCard::paintFooter(QPainter &painter, const QRectF &area) const
{
    const std::optional<NoteOriginMark> mark = originMark(m_note);
    // The mark is 14 wide and set against the right edge, so withholding 20 leaves at least 6
    // between it and the longest folder chip.
    const qreal markRoom = mark ? 20 : 0;
    if (m_folderName)
        paintNotesFolderChip(painter, area.topLeft(), *m_folderName, area.width() - markRoom);
    if (mark) {
        MaterialIcons::paint(painter, QRectF(area.right() - 14, area.top(), 14, area.height()), mark->icon, 14,
            QColor::fromRgba(NoteColors::of(m_note.colorKey).accent));
    }
}

void NoteCard::mousePressEvent(QMouseEvent *event)
{
    event->accept();
    // The right button reports on press, the left one on release, so a left press can still be
    // called off by moving off the card before letting go.
    if (event->button() == Qt::RightButton)
        Q_EMIT longPressed();
}

void NoteCard::mouseReleaseEvent(QMouseEvent *event)
{
    event->accept();
    if (event->button() == Qt::LeftButton && rect().contains(event->position().toPoint()))
        Q_EMIT tapped();
}

void NoteCard::keyPressEvent(QKeyEvent *event)
{
    switch (event->key()) {
    case Qt::Key_Return:
    case Qt::Key_Enter:
    case Qt::Key_Space:
        Q_EMIT tapped();
        return;
    case Qt::Key_Menu:
        Q_EMIT longPressed();
        return;
    default:
        // Other keys go to the base class, so they can still reach the parent widget.
        QWidget::keyPressEvent(event);
    }
}

qreal paintNotesFolderChip(QPainter &painter, const QPointF &topLeft, const QString &name, qreal maxWidth)
{
    const QFont font = Fonts::text(11, 700);
    const QFontMetricsF metrics(font);
    const qreal height = NotesCardMetrics::chipHeight(1.0);
    // The chip's fixed parts are 6 left of the icon, 12 of icon, 4 between icon and text and 6 on
    // the right, 28 in all. A maxWidth of 100 leaves 72 for the name; below 28 the room is held at
    // 0 instead of going negative.
    const qreal textRoom = std::max<qreal>(0, maxWidth - 12 - 12 - 4);
    const QString shown = metrics.elidedText(name, Qt::ElideRight, textRoom);
    const qreal width = std::min(maxWidth, 6 + 12 + 4 + metrics.horizontalAdvance(shown) + 6);
    painter.save();
    painter.setPen(Qt::NoPen);
    painter.setBrush(AppColors::isDark() ? QColor(255, 255, 255, 15) : QColor(0, 0, 0, 15));
    painter.drawRoundedRect(QRectF(topLeft, QSizeF(width, height)), 8, 8);
    const QColor grey = AppColors::pick(0xFF94A3B8, 0xFF64748B);
    MaterialIcons::paint(painter, QRectF(topLeft.x() + 6, topLeft.y(), 12, height), folderGlyph, 12, grey);
    painter.setFont(font);
    painter.setPen(grey);
    painter.drawText(
        QPointF(topLeft.x() + 22, topLeft.y() + (height - metrics.height()) / 2 + metrics.ascent()), shown);
    painter.restore();
    return width;
}

void paintNotesSelectedBadge(QPainter &painter, const QPointF &topRight)
{
    const QRectF badge(topRight.x() - 22, topRight.y(), 22, 22);
    painter.save();
    painter.setPen(QPen(AppColors::pick(0xFF0F172A, 0xFFFFFFFF), 2));
    painter.setBrush(QColor::fromRgba(0xFF0066FF));
    // The 2 pixel pen needs an inset of 1 to keep the ring within the 22 pixel badge.
    painter.drawEllipse(badge.adjusted(1, 1, -1, -1));
    MaterialIcons::paint(painter, badge, MaterialIcons::check, 14, Qt::white);
    painter.restore();
}
