/*
 * Draws a vault file as a tile: a thumbnail, its name, a meta line and, where set, a folder chip,
 * pin and selection badge. setFile() and setSelected() store what to show and ask for a repaint,
 * and paintEvent() lays everything out from the current size, in a compact row or with the
 * thumbnail on top. FileThumbnail paints the given picture or, without one, the icon of the file's
 * kind. Its decode() makes the small picture separately, so painting never reads a file.
 */
#include "widgets/notes/file_tile.h"

#include "ui/app_colors.h"
#include "ui/fonts.h"
#include "ui/material_icons.h"
#include "widgets/notes/note_card.h"
#include "widgets/notes/notes_card_metrics.h"
#include "widgets/notes/stored_picture.h"
#include "widgets/notes/vault_tile_look.h"

#include <algorithm>
#include <QFontMetricsF>
#include <QImageReader>
#include <QMouseEvent>
#include <QPainter>
#include <QPainterPath>

namespace {

constexpr qreal fileTilePadding = 12;
constexpr char16_t fileTilePinGlyph = 0xf10d;

QColor fileTileGrey()
{
    return AppColors::pick(0xFF94A3B8, 0xFF64748B);
}

// Draws text in at most maxLines lines, the last cut with an ellipsis; returns the height used.
qreal drawFileTileText(QPainter &painter, const QString &text, const QRectF &area, int maxLines, qreal lineHeight)
{
    const QFontMetricsF metrics(painter.font());
    QString rest = text;
    qreal y = area.top();
    for (int line = 0; line < maxLines && !rest.isEmpty(); ++line) {
        QString shown = rest;
        // The last allowed line takes all the remaining text and is cut to fit; text that already
        // fits comes back from elidedText unchanged.
        if (line == maxLines - 1 || metrics.horizontalAdvance(rest) <= area.width()) {
            shown = metrics.elidedText(rest, Qt::ElideRight, area.width());
            rest.clear();
        } else {
            // Starting at one character makes each line use up some text even in a very narrow
            // area. Lines break between characters, not words: with room for five, "abcdefgh"
            // becomes "abcde" and "fgh".
            int fits = 1;
            while (fits < rest.size() && metrics.horizontalAdvance(rest.left(fits + 1)) <= area.width())
                ++fits;
            shown = rest.left(fits);
            rest = rest.mid(fits);
        }
        // drawText wants the baseline, so the font's height is centred in the line first: a line
        // of 18 with height 14 and ascent 11 puts it at y + 2 + 11.
        painter.drawText(QPointF(area.left(), y + (lineHeight - metrics.height()) / 2 + metrics.ascent()), shown);
        y += lineHeight;
    }
    // Counts the lines really drawn, so what follows a one-line title moves up. Empty text gives
    // 0.
    return y - area.top();
}

} // namespace

QImage FileThumbnail::decode(const QString &path, const std::atomic<bool> *cancelled)
{
    // Asks the reader for a picture 200 wide: 4000 by 3000 becomes 200 by 150. The product is
    // taken in 64 bits so a tall picture cannot overflow it, and the height is at least 1, since
    // 5000 by 10 would round down to 0. With no known size the reader is left as it is.
    const auto atThumbnailWidth = [](QImageReader &reader) {
        const QSize size = reader.size();
        if (size.isValid() && size.width() > 0)
            reader.setScaledSize(QSize(200, std::max(1, int(qint64(size.height()) * 200 / size.width()))));
    };
    return StoredPicture::decode(path, atThumbnailWidth, cancelled).image;
}

void FileThumbnail::paint(QPainter &painter, const QRectF &box, const VaultFile &file, const QImage &picture)
{
    const FileKindLook &look = fileKindLook(file.kind);
    painter.save();
    painter.setRenderHint(QPainter::Antialiasing);
    QPainterPath clip;
    clip.addRoundedRect(box, 10, 10);
    if (!picture.isNull()) {
        painter.setClipPath(clip);
        // Fills the box and lets the clip cut the overhang: a 200 by 150 picture in a 44 by 44 box
        // is drawn about 58.7 wide, losing some 7.3 at each side.
        const QSizeF scaled = QSizeF(picture.size()).scaled(box.size(), Qt::KeepAspectRatioByExpanding);
        const QRectF target(box.center() - QPointF(scaled.width() / 2, scaled.height() / 2), scaled);
        painter.setRenderHint(QPainter::SmoothPixmapTransform);
        painter.drawImage(target, picture);
        // This branch returns early, so it needs its own restore() to match the save() above.
        painter.restore();
        return;
    }
    QColor tint = QColor::fromRgba(look.color);
    tint.setAlphaF(AppColors::isDark() ? 0.16 : 0.12);
    painter.setPen(Qt::NoPen);
    painter.setBrush(tint);
    painter.drawPath(clip);
    // A box of 44 gives an icon of 24.2; a side of 20 would give 11 and is raised to 12, and one
    // of 100 would give 55 and is held at 40.
    const qreal iconSize = std::clamp(std::min(box.width(), box.height()) * 0.55, 12.0, 40.0);
    MaterialIcons::paint(painter, box, look.icon, iconSize, QColor::fromRgba(look.color));
    painter.restore();
}

FileTile::FileTile(bool compact, QWidget *parent)
    : QWidget(parent)
    , m_compact(compact)
{
    setCursor(Qt::PointingHandCursor);
}

void FileTile::setFile(const VaultFile &file, const std::optional<QString> &folderName, const QImage &picture)
{
    m_file = file;
    m_folderName = folderName;
    m_picture = picture;
    setAccessibleName(file.displayName + QStringLiteral(", ") + fileMetaLine(file));
    update();
}

void FileTile::setSelected(bool selected)
{
    if (selected == m_selected)
        return;
    m_selected = selected;
    update();
}

void FileTile::paintEvent(QPaintEvent *)
{
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    const QPen border
        = m_selected ? QPen(QColor::fromRgba(0xFF0066FF), 2) : QPen(AppColors::pick(0xFF1E293B, 0xFFE2E8F0), 1);
    // A stroke is centred on its path, so the rectangle shrinks by half the pen's width, 1 when
    // selected and 0.5 otherwise, to keep the border inside the widget.
    const qreal inset = border.widthF() / 2;
    painter.setPen(border);
    painter.setBrush(AppColors::pick(0xFF0F172A, 0xFFFFFFFF));
    painter.drawRoundedRect(QRectF(rect()).adjusted(inset, inset, -inset, -inset), 16, 16);

    const QRectF area = QRectF(rect()).adjusted(fileTilePadding, fileTilePadding, -fileTilePadding, -fileTilePadding);
    const QFont titleFont = Fonts::text(m_compact ? 14.5 : 13.5, 800);
    const QFont metaFont = Fonts::text(11, 600);
    const qreal titleLine = (m_compact ? 14.5 : 13.5) * 1.25;
    const qreal metaLine = 11 * 1.25;
    // Includes the gap of 6 above the chip, and is 0 without a folder so that no room is kept for
    // it.
    const qreal chip = m_folderName ? 6 + NotesCardMetrics::chipHeight(1.0) : 0;
    if (m_compact) {
        FileThumbnail::paint(painter, QRectF(area.left(), area.center().y() - 22, 44, 44), m_file, m_picture);
        // Room for the pin icon of 16 and a gap of 8, taken from the text's width.
        const qreal pin = m_file.pinned ? 24 : 0;
        const qreal textLeft = area.left() + 56;
        const qreal textWidth = area.right() - pin - textLeft;
        // Centres the text block as a whole: without a chip it is 18.125 + 2 + 13.75 high, so it
        // starts about 16.9 above the middle.
        qreal y = area.center().y() - (titleLine + 2 + metaLine + chip) / 2;
        painter.setPen(AppColors::pick(0xFFFFFFFF, 0xFF0F172A));
        painter.setFont(titleFont);
        y += drawFileTileText(painter, m_file.displayName, QRectF(textLeft, y, textWidth, titleLine), 1, titleLine) + 2;
        painter.setPen(fileTileGrey());
        painter.setFont(metaFont);
        y += drawFileTileText(painter, fileMetaLine(m_file), QRectF(textLeft, y, textWidth, metaLine), 1, metaLine);
        if (m_folderName)
            paintNotesFolderChip(painter, QPointF(textLeft, y + 6), *m_folderName, textWidth);
        if (m_file.pinned)
            MaterialIcons::paint(painter, QRectF(area.right() - 16, area.center().y() - 8, 16, 16), fileTilePinGlyph,
                16, fileTileGrey());
    } else {
        // Reserves two title lines even for a short name, so the thumbnail's height does not
        // depend on the name. Without a chip this comes to 8 + 33.75 + 2 + 13.75 = 57.5, and an
        // area 150 high leaves 92.5 for the thumbnail.
        const qreal below = 8 + 2 * titleLine + 2 + metaLine + chip;
        const QRectF thumb(area.left(), area.top(), area.width(), std::max(0.0, area.height() - below));
        FileThumbnail::paint(painter, thumb, m_file, m_picture);
        if (m_file.pinned) {
            const QRectF badge(thumb.left() + 6, thumb.top() + 6, 18, 18);
            painter.setPen(Qt::NoPen);
            painter.setBrush(AppColors::pick(0xFF0F172A, 0xFFFFFFFF));
            painter.drawEllipse(badge);
            MaterialIcons::paint(painter, badge, fileTilePinGlyph, 12, fileTileGrey());
        }
        qreal y = thumb.bottom() + 8;
        painter.setPen(AppColors::pick(0xFFFFFFFF, 0xFF0F172A));
        painter.setFont(titleFont);
        y += drawFileTileText(
                 painter, m_file.displayName, QRectF(area.left(), y, area.width(), 2 * titleLine), 2, titleLine)
            + 2;
        painter.setPen(fileTileGrey());
        painter.setFont(metaFont);
        y += drawFileTileText(
            painter, fileMetaLine(m_file), QRectF(area.left(), y, area.width(), metaLine), 1, metaLine);
        if (m_folderName)
            paintNotesFolderChip(painter, QPointF(area.left(), y + 6), *m_folderName, area.width());
    }
    // Painted last so that it lies over the border and the thumbnail.
    if (m_selected)
        paintNotesSelectedBadge(painter, QPointF(width() - 6, 6));
}

void FileTile::mouseReleaseEvent(QMouseEvent *event)
{
    // Letting go outside the tile cancels the click. Inside it, the right button gives the same
    // signal as a long press.
    if (!rect().contains(event->position().toPoint()))
        return;
    if (event->button() == Qt::LeftButton)
        Q_EMIT tapped();
    else if (event->button() == Qt::RightButton)
        Q_EMIT longPressed();
}
