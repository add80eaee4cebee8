/*
 * Shows a bottom sheet of things to create and runs the flow of the one chosen. show() decides
 * whether a folder can be offered, awaits pick() and hands the result to run(). A tapped row pops
 * the sheet with its action, and that value is what pick() returns. run() then opens the editor on
 * a new draft, or starts the import or folder flow, in the given folder. It can be called without
 * the sheet because it checks the store's status itself.
 */
#include "widgets/notes/notes_create_sheet.h"

#include "navigation/navigator.h"
#include "screens/notes/note_editor_screen.h"
#include "services/notes/notes_service.h"
#include "ui/app_colors.h"
#include "ui/fonts.h"
#include "ui/material_icons.h"
#include "widgets/notes/folder_editor_sheet.h"
#include "widgets/notes/import_files_flow.h"
#include "widgets/notes/notes_feedback.h"
#include "widgets/notes/notes_sheet_frame.h"

#include <QAbstractButton>
#include <QFontMetricsF>
#include <QHBoxLayout>
#include <QPainter>
#include <QPointer>
#include <QVBoxLayout>

namespace {

// What one row shows and the action it stands for. The tone colours the icon at full strength and
// the square behind it at 14 percent.
struct CreateOption
{
    NotesCreateAction action;
    char16_t icon;
    QRgb tone;
    QString title;
    QString subtitle;
};

// One option: a tinted icon square, the title over the subtitle, and a chevron.
class CreateOptionRow final : public QAbstractButton
{
public:
    explicit CreateOptionRow(const CreateOption &option)
        : m_option(option)
    {
        setText(option.title);
        setAccessibleName(option.title);
        setCursor(Qt::PointingHandCursor);
        setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Fixed);
    }

    QSize sizeHint() const override { return {300, 72}; }

protected:
    void paintEvent(QPaintEvent *) override
    {
        QPainter painter(this);
        painter.setRenderHint(QPainter::Antialiasing);
        if (underMouse()) {
            painter.setPen(Qt::NoPen);
            painter.setBrush(AppColors::overlay(0.05));
            painter.drawRoundedRect(QRectF(rect()), 16, 16);
        }
        const QColor tone = QColor::fromRgba(m_option.tone);
        QColor tint = tone;
        tint.setAlphaF(0.14);
        // In a row 72 high the square starts at y 14, which leaves 14 above and below it.
        const QRectF box(12, (height() - 44) / 2.0, 44, 44);
        painter.setPen(Qt::NoPen);
        painter.setBrush(tint);
        painter.drawRoundedRect(box, 12, 12);
        MaterialIcons::paint(painter, box, m_option.icon, 22, tone);
        const qreal left = box.right() + 14;
        // The last 40 pixels are kept for the chevron, whose box starts 36 from the edge. In a row
        // 300 wide the text runs from 70 to 260, so a title wider than 190 is elided.
        const qreal right = width() - 40;
        painter.setFont(Fonts::text(15, 700));
        painter.setPen(AppColors::pick(0xFFFFFFFF, 0xFF0F172A));
        painter.drawText(QRectF(left, 12, right - left, 20), Qt::AlignLeft | Qt::AlignVCenter,
            QFontMetricsF(painter.font()).elidedText(m_option.title, Qt::ElideRight, right - left));
        painter.setFont(Fonts::text(12));
        painter.setPen(AppColors::pick(0xFF94A3B8, 0xFF64748B));
        // Room for two wrapped lines of size 12 at a line height of 1.3: 31.2 high from y 34,
        // ending at 65.2 inside the 72 of the row.
        painter.drawText(QRectF(left, 34, right - left, 2 * 12 * 1.3), Qt::AlignLeft | Qt::AlignTop | Qt::TextWordWrap,
            m_option.subtitle);
        MaterialIcons::paint(painter, QRectF(width() - 36, 0, 24, height()), MaterialIcons::chevronRight, 20,
            AppColors::pick(0xFF94A3B8, 0xFF64748B));
    }

private:
    CreateOption m_option;
};

} // namespace

NotesCreateSheet::NotesCreateSheet(bool allowFolder, const QString &folderLabel, QWidget *parent)
    : QWidget(parent)
{
    setObjectName(QStringLiteral("notes_create_sheet"));
    auto *column = new QVBoxLayout(this);
    column->setContentsMargins(12, 24, 12, 16);
    column->setSpacing(4);
    QHBoxLayout *header = NotesSheetFrame::header(
        this, NotesSheetFrame::title(QStringLiteral("Create"), 900), QStringLiteral("notes_create_close"));
    header->setContentsMargins(8, 0, 0, 4);
    column->addLayout(header);
    QList<CreateOption> options = {
        {NotesCreateAction::note, 0xe745, 0xFF0066FF, QStringLiteral("New note"),
            QStringLiteral("Plain text, saved as you type")},
        {NotesCreateAction::checklist, 0xe6b1, 0xFF10B981, QStringLiteral("New checklist"),
            QStringLiteral("Tick things off as you go")},
        {NotesCreateAction::importFile, 0xe9fc, 0xFFF59E0B, QStringLiteral("Import file"),
            QStringLiteral("PDFs, pictures and documents, up to 100 MB each")},
    };
    // The folder row comes last and is left out where no folder can be made. Its label comes from
    // the caller because it may be a subfolder.
    if (allowFolder)
        options.append({NotesCreateAction::folder, 0xe2cc, 0xFF6366F1, folderLabel,
            QStringLiteral("Keep notes and files together")});
    // Indexed by the enum's value, so the order must match NotesCreateAction: note is 0 and folder
    // is 3. A new action needs its name added at the same position.
    static const char *const keys[] = {"create_note", "create_checklist", "create_import", "create_folder"};
    for (const CreateOption &option : options) {
        auto *row = new CreateOptionRow(option);
        row->setObjectName(QString::fromLatin1(keys[int(option.action)]));
        // Copied out because the click comes after the constructor has returned, when the local
        // options list and the reference into it are gone.
        const NotesCreateAction action = option.action;
        connect(row, &QAbstractButton::clicked, this, [this, action] {
            // Looked up at the click, not in the constructor: pick() creates the sheet without a
            // parent, so it has no navigator above it yet.
            if (Navigator *navigator = Navigator::of(this))
                navigator->pop(action);
        });
        column->addWidget(row);
    }
    // Takes up spare height, so the rows stay together at the top.
    column->addStretch(1);
}

void NotesCreateSheet::paintEvent(QPaintEvent *)
{
    NotesSheetFrame::paint(this, AppColors::pick(0xFF334155, 0xFFCBD5E1), {.radius = 28, .handleTop = 12});
}

// The folder id is taken by value because it is read again after the wait for the sheet. The
// service is only a reference and must outlive the whole flow.
QCoro::Task<void> NotesCreateSheet::show(QWidget *context, NotesService &notes, std::optional<QString> folderId)
{
    // The screen can be destroyed while the sheet is open. The guarded pointer then turns null,
    // and the check after the wait stops before a flow starts on a dead widget.
    const QPointer<QWidget> screen(context);
    const bool allowFolder = notes.canHaveSubfolders(folderId);
    const QString folderLabel = folderId ? QStringLiteral("New subfolder") : QStringLiteral("New folder");
    auto picking = pick(context, allowFolder, folderLabel);
    const std::optional<NotesCreateAction> action = co_await std::move(picking);
    // No action means that there was no navigator or that the sheet ended without a choice.
    if (!action || !screen)
        co_return;
    auto running = run(screen, notes, *action, folderId);
    co_await std::move(running);
}

QCoro::Task<std::optional<NotesCreateAction>> NotesCreateSheet::pick(
    QWidget *context, bool allowFolder, QString folderLabel)
{
    // A null context or one outside a navigator gives the same empty result as a sheet left
    // without a choice, so callers have one case to handle.
    Navigator *navigator = context ? Navigator::of(context) : nullptr;
    if (!navigator)
        co_return std::nullopt;
    RouteOptions options;
    options.maxHeightFactor = 0.92;
    auto picking
        = navigator->showBottomSheet<NotesCreateAction>(new NotesCreateSheet(allowFolder, folderLabel), options);
    co_return co_await std::move(picking);
}

QCoro::Task<void> NotesCreateSheet::run(
    QWidget *context, NotesService &notes, NotesCreateAction action, std::optional<QString> folderId)
{
    // Checked here and not before the sheet opens, since the status can change while the user
    // chooses and the action chips call run() directly. No draft or flow is started until the
    // store is ready.
    if (notes.status() != NotesStatus::ready) {
        NotesFeedback::show(context, QStringLiteral("Notes are still loading. Try again in a moment."));
        co_return;
    }
    switch (action) {
    case NotesCreateAction::note:
    // Both actions use the same editor and differ only in the draft's kind: a checklist picked
    // inside a folder becomes a checklist draft with that folder's id.
    case NotesCreateAction::checklist: {
        NoteDraftOptions options;
        options.kind = action == NotesCreateAction::checklist ? NoteKind::checklist : NoteKind::text;
        options.folderId = folderId;
        auto editing = NoteEditorScreen::open(context, notes, std::nullopt, notes.newDraft(options));
        co_await std::move(editing);
        break;
    }
    // Awaiting the flow makes run() finish only when the flow does, and lets a failure travel on
    // to whoever awaits run().
    case NotesCreateAction::importFile: {
        auto importing = importFilesFlow(context, notes, folderId);
        co_await std::move(importing);
    } break;
    case NotesCreateAction::folder: {
        auto creating = createFolderFlow(context, notes, folderId);
        co_await std::move(creating);
    } break;
    }
}
