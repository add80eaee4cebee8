#include "desktop/notes/desk_notes_entry_delegate.h"

#include "data/vault_note_colors.h"
#include "desktop/notes/desk_notes_entry_model.h"
#include "desktop/notes/desk_notes_texts.h"
#include "ui/app_colors.h"
#include "ui/fonts.h"
#include "ui/material_icons.h"
#include "widgets/notes/note_card.h"
#include "widgets/notes/notes_card_metrics.h"

#include <cmath>
#include <QFontMetrics>
#include <QPainter>
#include <QTextLayout>

namespace {

QColor cardAlpha(QRgb rgb, double alpha)
{
    QColor color = QColor::fromRgba(rgb);
    color.setAlphaF(alpha);
    return color;
}

// Up to two lines of the preview, the second cut with an ellipsis.
void paintPreview(QPainter &painter, const QString &text, const QRectF &rect, const QFont &font)
{
    const QFontMetricsF metrics(font);
    QTextLayout layout(text, font);
    layout.beginLayout();
    qreal y = rect.top();
    for (int lineNumber = 0; lineNumber < 2; ++lineNumber) {
        QTextLine line = layout.createLine();
        if (!line.isValid())
            break;
        line.setLineWidth(rect.width());
        const QString piece = text.mid(line.textStart(), line.textLength());
        const bool last = lineNumber == 1 && line.textStart() + line.textLength() < text.size();
        const QString shown
            = last ? metrics.elidedText(text.mid(line.textStart()), Qt::ElideRight, rect.width()) : piece;
        painter.drawText(QPointF(rect.left(), y + metrics.ascent()), shown.trimmed());
        y += metrics.height() * 1.1;
    }
    layout.endLayout();
}

} // namespace

DeskNotesEntryDelegate::DeskNotesEntryDelegate(const DeskNotesEntryModel &model, QObject *parent)
    : QStyledItemDelegate(parent)
    , m_model(model)
{ }

int DeskNotesEntryDelegate::rowHeight()
{
    return int(std::ceil(NotesCardMetrics::listExtent(1.0))) + cardGap;
}

QSize DeskNotesEntryDelegate::sizeHint(const QStyleOptionViewItem &option, const QModelIndex &) const
{
    return {option.rect.width(), rowHeight()};
}

void DeskNotesEntryDelegate::paint(
    QPainter *painter, const QStyleOptionViewItem &option, const QModelIndex &index) const
{
    const int row = index.row();
    const VaultEntry &entry = m_model.entryAt(row);
    const bool selected = m_model.isSelected(row);
    const bool focused = option.state & QStyle::State_HasFocus;
    painter->save();
    painter->setRenderHint(QPainter::Antialiasing);
    const QRectF card = QRectF(option.rect).adjusted(0.5, 0.5, -0.5, -cardGap - 0.5);
    const QColor fill = selected ? (AppColors::isDark() ? QColor::fromRgba(0xFF0B1A38) : QColor::fromRgba(0xFFE9F0FD))
                                 : AppColors::pick(0xFF0F172A, 0xFFFFFFFF);
    QPen outline(selected ? cardAlpha(0xFF0066FF, 0.6) : AppColors::pick(0xFF1E293B, 0xFFE2E8F0), 1);
    if (focused)
        outline = QPen(QColor::fromRgba(0xFF0066FF), 2);
    painter->setPen(outline);
    painter->setBrush(fill);
    painter->drawRoundedRect(card, 14, 14);

    const QRectF inner = card.adjusted(14, 14, -14, -14);
    const QColor strong = AppColors::pick(0xFFFFFFFF, 0xFF0F172A);
    const QColor normal = AppColors::pick(0xFFCBD5E1, 0xFF334155);
    const QColor metaColor = AppColors::pick(0xFF94A3B8, 0xFF475569);
    QString title;
    QString preview;
    if (entry.isNote()) {
        title = NoteCard::displayTitle(entry.note());
        preview = DeskNotesTexts::preview(entry.note());
    } else {
        title = entry.file().displayName;
    }
    QFont titleFont = Fonts::text(14, 700);
    const bool blank = entry.isNote() && entry.note().isEmpty() && entry.note().kind == NoteKind::text;
    titleFont.setItalic(blank);
    painter->setFont(titleFont);
    painter->setPen(blank ? metaColor : strong);
    const QFontMetricsF titleMetrics(titleFont);
    const qreal pinRoom = entry.pinned() ? 20 : 0;
    qreal titleLeft = inner.left();
    if (entry.isNote() && NoteColors::normalize(entry.note().colorKey) != QStringLiteral("default")) {
        painter->save();
        painter->setPen(Qt::NoPen);
        painter->setBrush(QColor::fromRgba(NoteColors::of(entry.note().colorKey).accent));
        painter->drawEllipse(QRectF(titleLeft, inner.top() + (titleMetrics.height() - 8) / 2, 8, 8));
        painter->restore();
        titleLeft += 16;
    }
    painter->drawText(QPointF(titleLeft, inner.top() + titleMetrics.ascent()),
        titleMetrics.elidedText(title, Qt::ElideRight, inner.right() - titleLeft - pinRoom));
    if (entry.pinned()) {
        const qreal titleWidth = std::min(titleMetrics.horizontalAdvance(title), inner.width() - pinRoom);
        MaterialIcons::paint(*painter, QRectF(inner.left() + titleWidth + 6, inner.top(), 14, titleMetrics.height()),
            0xf10d, 14, metaColor);
    }
    const QFont previewFont = Fonts::text(13);
    if (!preview.isEmpty()) {
        painter->setFont(previewFont);
        painter->setPen(normal);
        paintPreview(*painter, preview,
            QRectF(inner.left(), inner.top() + titleMetrics.height() + 6, inner.width(), 40), previewFont);
    }
    QStringList dateParts{DeskNotesTexts::date(entry.updatedAt())};
    const QString folder = m_model.folderNameAt(row);
    if (!folder.isEmpty())
        dateParts.append(folder);
    QStringList tags;
    if (entry.isNote()) {
        if (entry.note().session)
            tags.append(DeskNotesTexts::sessionTag(*entry.note().session));
        if (entry.note().origin == NoteOrigin::distraction || entry.note().origin == NoteOrigin::sessionCapture)
            tags.append(QStringLiteral("Parked"));
        if (entry.note().archived)
            tags.append(QStringLiteral("Archived"));
    }
    const QFont metaFont = Fonts::text(12);
    painter->setFont(metaFont);
    painter->setPen(metaColor);
    const QFontMetricsF metaMetrics(metaFont);
    const QString line = (dateParts + tags).join(QStringLiteral(" · "));
    painter->drawText(QPointF(inner.left(), inner.bottom() - metaMetrics.descent()),
        metaMetrics.elidedText(line, Qt::ElideRight, inner.width()));
    painter->restore();
}
