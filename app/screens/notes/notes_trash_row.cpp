/*
 * Draws one trash entry as a card and carries out its two actions. setEntry() fills the labels and
 * stores the tint and glyph, which paintEvent() draws as a tile, so the tile is no child widget.
 * restore() and deleteForever() act on the entry last set and do nothing before there is one. Both
 * hand the service's work to NotesFeedback::run and leave the row's own display as it is.
 */
#include "screens/notes/notes_trash_row.h"

#include "data/vault_folder_icons.h"
#include "screens/notes/notes_trash_screen.h"
#include "services/notes/notes_service.h"
#include "state/guarded_task.h"
#include "ui/app_colors.h"
#include "ui/fonts.h"
#include "widgets/desk/desk.h"
#include "widgets/desk/desk_text_label.h"
#include "widgets/notes/note_card.h"
#include "widgets/notes/notes_confirm_dialog.h"
#include "widgets/notes/notes_feedback.h"
#include "widgets/notes/vault_tile_look.h"

#include <QHBoxLayout>
#include <QPainter>
#include <QPointer>
#include <QToolButton>
#include <QVBoxLayout>

namespace {

constexpr int trashTileSize = 40;

QColor trashRowMuted()
{
    return AppColors::pick(0xFF94A3B8, 0xFF64748B);
}

// The button shows only an icon glyph, so its label is given as the tooltip and the accessible
// name; without the latter a screen reader would have no words for it.
QToolButton *trashRowButton(char16_t icon, const QString &label, const QString &key, QRgb color)
{
    auto *button = new QToolButton;
    button->setObjectName(key);
    button->setText(QString(QChar(icon)));
    button->setFont(Fonts::icons(22));
    button->setToolTip(label);
    button->setAccessibleName(label);
    button->setAutoRaise(true);
    button->setCursor(Qt::PointingHandCursor);
    QPalette palette = button->palette();
    palette.setColor(QPalette::ButtonText, QColor::fromRgba(color));
    button->setPalette(palette);
    return button;
}

} // namespace

NotesTrashRow::NotesTrashRow(NotesService &service, QWidget *parent)
    : QWidget(parent)
    , m_service(service)
    , m_title(new DeskTextLabel(QString(), Fonts::text(15, 700), &Desk::text))
    , m_kind(new DeskTextLabel(QString(), Fonts::text(12, 600), &trashRowMuted))
    , m_deleted(new DeskTextLabel(QString(), Fonts::text(12), &trashRowMuted))
{
    auto *row = new QHBoxLayout(this);
    // Leaves room for the painted tile: 12 before it, 40 for it and 12 after, so the labels start
    // at 64. paintEvent() places the tile by the same numbers, so the two must change together.
    row->setContentsMargins(12 + trashTileSize + 12, 12, 8, 12);
    row->setSpacing(4);
    auto *lines = new QVBoxLayout;
    lines->setSpacing(2);
    for (QLabel *label : {m_title, m_kind, m_deleted}) {
        // Titles and file names come from the user; plain text keeps any markup in them from being
        // rendered.
        label->setTextFormat(Qt::PlainText);
        lines->addWidget(label);
    }
    m_title->setObjectName(QStringLiteral("trash_row_title"));
    m_kind->setObjectName(QStringLiteral("trash_row_kind"));
    m_deleted->setObjectName(QStringLiteral("trash_row_deleted"));
    m_title->setWordWrap(true);
    m_deleted->setWordWrap(true);
    row->addLayout(lines, 1);
    QToolButton *restoreButton
        = trashRowButton(0xe8b3, QStringLiteral("Restore"), QStringLiteral("trash_restore"), 0xFF0066FF);
    QToolButton *deleteButton
        = trashRowButton(0xe92b, QStringLiteral("Delete forever"), QStringLiteral("trash_delete_forever"), 0xFFEF4444);
    row->addWidget(restoreButton);
    row->addWidget(deleteButton);
    connect(restoreButton, &QToolButton::clicked, this, &NotesTrashRow::restore);
    connect(deleteButton, &QToolButton::clicked, this,
        [this] { guarded(deleteForever(), QStringLiteral("[NotesTrash] delete forever: ")); });
}

// May be called again on a row in use: each branch sets the tint, glyph, title and kind, so
// nothing of the previous entry stays behind.
void NotesTrashRow::setEntry(const TrashEntry &entry)
{
    m_entry = entry;
    QString kind;
    // The order of the tests matters: item() is read only when the entry is not a folder, and
    // file() only when the item is not a note.
    if (entry.isFolder()) {
        const NoteFolder &folder = entry.folder().folder;
        m_tint = folderAccent(folder);
        m_glyph = FolderIcons::of(folder.iconKey);
        m_title->setText(folder.name);
        kind = QStringLiteral("Folder · ") + itemCountLabel(entry.folder().count);
    } else if (entry.item().entry.isNote()) {
        const Note &note = entry.item().entry.note();
        const bool checklist = note.kind == NoteKind::checklist;
        m_tint = QColor::fromRgba(0xFF0066FF);
        m_glyph = checklist ? QStringLiteral("checklist") : QStringLiteral("sticky_note_2");
        m_title->setText(NoteCard::displayTitle(note));
        kind = checklist ? QStringLiteral("Checklist") : QStringLiteral("Note");
    } else {
        const VaultFile &file = entry.item().entry.file();
        const FileKindLook &look = fileKindLook(file.kind);
        m_tint = QColor::fromRgba(look.color);
        m_glyph = QString(QChar(look.icon));
        m_title->setText(file.displayName);
        kind = fileMetaLine(file);
    }
    m_kind->setText(kind);
    const qint64 trashedAt = entry.trashedAt();
    // An entry trashed three days ago with 27 days left reads "Deleted 3 days ago · 27 days left".
    m_deleted->setText(NotesTrashScreen::deletedLabel(trashedAt) + QStringLiteral(" · ")
        + NotesTrashScreen::daysLeftLabel(m_service.daysLeftInTrash(trashedAt)));
    // The labels repaint themselves when their text changes, but the tint and glyph are drawn by
    // this widget, which has to be told.
    update();
}

QString NotesTrashRow::title() const
{
    return m_title->text();
}

void NotesTrashRow::paintEvent(QPaintEvent *)
{
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    painter.setPen(QPen(AppColors::pick(0xFF1E293B, 0xFFE2E8F0), 1));
    painter.setBrush(AppColors::pick(0xFF0F172A, 0xFFFFFFFF));
    // Moving the edge in by half a pixel keeps the 1-pixel outline wholly inside the widget, so it
    // is not clipped.
    painter.drawRoundedRect(QRectF(rect()).adjusted(0.5, 0.5, -0.5, -0.5), 16, 16);
    // In a row 80 high the tile starts at (80 - 40) / 2 = 20. Dividing by 2.0 keeps the half pixel
    // of an odd height.
    const QRectF tile(12, (height() - trashTileSize) / 2.0, trashTileSize, trashTileSize);
    QColor wash = m_tint;
    wash.setAlphaF(0.14);
    painter.setPen(Qt::NoPen);
    painter.setBrush(wash);
    painter.drawRoundedRect(tile, 12, 12);
    painter.setFont(Fonts::icons(21));
    painter.setPen(m_tint);
    painter.drawText(tile, Qt::AlignCenter, m_glyph);
}

void NotesTrashRow::restore()
{
    if (!m_entry)
        return;
    if (m_entry->isFolder()) {
        NotesFeedback::run(this, m_service.restoreFolder(m_entry->folder().folder.id));
        NotesFeedback::show(this, QStringLiteral("Folder restored"));
        return;
    }
    const VaultEntry &item = m_entry->item().entry;
    bool folderGone = false;
    // Looked up before the restore starts, because the message depends on it. A folder that is
    // itself in the trash counts as gone; an item that had no folder gets the plain message.
    if (const std::optional<QString> folderId = item.folderId()) {
        const std::optional<NoteFolder> folder = m_service.folderById(folderId);
        folderGone = !folder || folder->trashedAt.has_value();
    }
    NotesFeedback::run(this, m_service.restore({item.id()}));
    NotesFeedback::show(
        this, folderGone ? QStringLiteral("Restored to Notes (its folder is gone)") : QStringLiteral("Restored"));
}

QCoro::Task<void> NotesTrashRow::deleteForever()
{
    if (!m_entry)
        co_return;
    // A copy, because setEntry() may replace m_entry while the question is up, and what is deleted
    // must be what the question named.
    const TrashEntry entry = *m_entry;
    QString question = QStringLiteral("\"") + title() + QStringLiteral("\"");
    // An empty folder is named without a count, like a single item.
    if (entry.isFolder() && entry.folder().count > 0)
        question += QStringLiteral(" and its ") + itemCountLabel(entry.folder().count);
    question += QStringLiteral(" will be deleted for good. This can't be undone.");
    const QPointer<NotesTrashRow> self(this);
    auto asking
        = NotesConfirmDialog::show(this, QStringLiteral("Delete forever?"), question, QStringLiteral("Delete forever"));
    const bool confirmed = co_await std::move(asking);
    // The row may have left the list while the question was up.
    if (!confirmed || !self || !self->isVisible())
        co_return;
    if (entry.isFolder())
        NotesFeedback::run(this, m_service.deleteFolderForever(entry.folder().folder.id));
    else
        NotesFeedback::run(this, m_service.deleteForever({entry.item().entry.id()}));
}
