#include "widgets/notes/folder_picker_sheet.h"

#include "navigation/navigator.h"
#include "services/notes/notes_service.h"
#include "ui/fonts.h"
#include "widgets/desk/desk.h"
#include "widgets/notes/notes_sheet_frame.h"

#include <QPushButton>
#include <QVBoxLayout>

FolderPickerSheet::FolderPickerSheet(NotesService &notes, std::optional<QString> currentFolderId, bool topLevelOnly,
    std::optional<QString> excludeFolderId, const QString &title, QWidget *parent)
    : QWidget(parent)
{
    setObjectName(QStringLiteral("folder_picker_sheet"));
    auto *column = new QVBoxLayout(this);
    column->setContentsMargins(20, 16, 20, 20);
    column->setSpacing(4);
    auto *heading = NotesSheetFrame::title(title);
    heading->setObjectName(QStringLiteral("folder_picker_title"));
    column->addLayout(NotesSheetFrame::header(this, heading, QStringLiteral("folder_picker_close")));
    addRow(QStringLiteral("folder-picker-none"), QStringLiteral("No folder"), std::nullopt, !currentFolderId, false);
    for (const NoteFolder &top : notes.childrenOf(std::nullopt)) {
        if (top.id == excludeFolderId)
            continue;
        addRow(QStringLiteral("folder-picker-") + top.id, top.name, top.id, currentFolderId == top.id, false);
        if (topLevelOnly)
            continue;
        for (const NoteFolder &child : notes.childrenOf(top.id))
            addRow(
                QStringLiteral("folder-picker-") + child.id, child.name, child.id, currentFolderId == child.id, true);
    }
    column->addStretch(1);
}

void FolderPickerSheet::addRow(
    const QString &key, const QString &label, std::optional<QString> folderId, bool current, bool indent)
{
    auto *row = new QPushButton(
        (indent ? QStringLiteral("↳  ") : QString()) + label + (current ? QStringLiteral("  ✓") : QString()));
    row->setObjectName(key);
    row->setAccessibleName(label);
    row->setFlat(true);
    row->setCheckable(true);
    row->setChecked(current);
    row->setCursor(Qt::PointingHandCursor);
    row->setFont(Fonts::text(15, 700));
    row->setStyleSheet(
        QStringLiteral("QPushButton { text-align: left; padding: 10px %1px; border: none; }").arg(indent ? 40 : 8));
    connect(row, &QPushButton::clicked, this, [this, folderId] {
        if (Navigator *navigator = Navigator::of(this))
            navigator->pop(FolderChoice{folderId});
    });
    static_cast<QVBoxLayout *>(layout())->addWidget(row);
}

void FolderPickerSheet::paintEvent(QPaintEvent *)
{
    NotesSheetFrame::paint(this, Desk::hairline());
}

QCoro::Task<std::optional<FolderChoice>> FolderPickerSheet::present(QWidget *context, FolderPickerSheet *sheet)
{
    Navigator *navigator = context ? Navigator::of(context) : nullptr;
    if (!navigator) {
        delete sheet;
        co_return std::nullopt;
    }
    auto picking = navigator->showBottomSheet<FolderChoice>(sheet);
    co_return co_await std::move(picking);
}

QCoro::Task<std::optional<FolderChoice>> FolderPickerSheet::show(
    QWidget *context, NotesService &notes, std::optional<QString> currentFolderId)
{
    return present(
        context, new FolderPickerSheet(notes, currentFolderId, false, std::nullopt, QStringLiteral("Move to")));
}

QCoro::Task<std::optional<FolderChoice>> FolderPickerSheet::showTopLevel(
    QWidget *context, NotesService &notes, std::optional<QString> parentId, QString folderId)
{
    return present(context, new FolderPickerSheet(notes, parentId, true, folderId, QStringLiteral("Move folder to")));
}
