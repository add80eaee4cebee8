#include "widgets/notes/folder_picker_sheet.h"

#include "navigation/navigator.h"
#include "services/notes/notes_service.h"
#include "ui/fonts.h"
#include "ui/themed_color.h"
#include "widgets/button_text.h"
#include "widgets/desk/desk.h"
#include "widgets/glyph_icon.h"
#include "widgets/notes/notes_feedback.h"
#include "widgets/notes/notes_sheet_frame.h"
#include "widgets/rounded_field.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPointer>
#include <QPushButton>
#include <QVBoxLayout>

namespace {

constexpr int pickerNameLimit = 60;
constexpr char16_t pickerNewFolderGlyph = 0xe2cc; // create_new_folder

QPushButton *pickerRow(const QString &key, const QString &label, bool indent)
{
    auto *row = new QPushButton(literalButtonText(label));
    row->setObjectName(key);
    row->setAccessibleName(label);
    row->setFlat(true);
    row->setCursor(Qt::PointingHandCursor);
    row->setFont(Fonts::text(15, 700));
    row->setStyleSheet(
        QStringLiteral("QPushButton { text-align: left; padding: 10px %1px; border: none; }").arg(indent ? 40 : 8));
    ThemedColor::follow(row, QPalette::ButtonText, &Desk::text);
    return row;
}

} // namespace

FolderPickerSheet::FolderPickerSheet(NotesService &notes, std::optional<QString> currentFolderId, bool topLevelOnly,
    std::optional<QString> excludeFolderId, const QString &title, QWidget *parent)
    : QWidget(parent)
    , m_notes(notes)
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
    column->addSpacing(4);
    m_newRow = pickerRow(QStringLiteral("folder-picker-new"), QStringLiteral("New folder"), false);
    m_newRow->setIcon(glyphIcon(pickerNewFolderGlyph, 20, QColor::fromRgba(0xFF0066FF)));
    m_newRow->setIconSize(QSize(20, 20));
    connect(m_newRow, &QPushButton::clicked, this, &FolderPickerSheet::startCreating);
    column->addWidget(m_newRow);
    m_newField = buildNewFolderField();
    m_newField->hide();
    column->addWidget(m_newField);
    column->addStretch(1);
}

void FolderPickerSheet::addRow(
    const QString &key, const QString &label, std::optional<QString> folderId, bool current, bool indent)
{
    QPushButton *row = pickerRow(key,
        (indent ? QStringLiteral("↳  ") : QString()) + label + (current ? QStringLiteral("  ✓") : QString()), indent);
    row->setAccessibleName(label);
    row->setCheckable(true);
    row->setChecked(current);
    connect(row, &QPushButton::clicked, this, [this, folderId] {
        if (Navigator *navigator = Navigator::of(this))
            navigator->pop(FolderChoice{folderId});
    });
    static_cast<QVBoxLayout *>(layout())->addWidget(row);
}

QWidget *FolderPickerSheet::buildNewFolderField()
{
    auto *field = new QWidget;
    field->setObjectName(QStringLiteral("folder_picker_new_field"));
    auto *column = new QVBoxLayout(field);
    column->setContentsMargins(8, 4, 0, 0);
    column->setSpacing(6);
    auto *line = new QHBoxLayout;
    line->setSpacing(8);
    m_newName = new RoundedField;
    m_newName->setObjectName(QStringLiteral("folder-picker-new-name"));
    m_newName->setPlaceholderText(QStringLiteral("Folder name"));
    m_newName->setMaxLength(pickerNameLimit);
    m_newName->setFont(Fonts::text(15, 600));
    m_newName->setFixedHeight(44);
    line->addWidget(m_newName, 1);
    m_create = new QPushButton(QStringLiteral("Create"));
    m_create->setObjectName(QStringLiteral("folder-picker-create"));
    m_create->setFont(Fonts::text(14, 700));
    m_create->setFixedHeight(44);
    m_create->setCursor(Qt::PointingHandCursor);
    m_create->setStyleSheet(QStringLiteral("QPushButton { background: #0066FF; color: white; border: none; "
                                           "border-radius: 12px; padding: 0 18px; }"
                                           "QPushButton:disabled { background: #64748B; }"));
    line->addWidget(m_create);
    column->addLayout(line);
    m_nameError = new QLabel;
    m_nameError->setObjectName(QStringLiteral("folder-picker-new-error"));
    m_nameError->setTextFormat(Qt::PlainText);
    m_nameError->setWordWrap(true);
    m_nameError->setFont(Fonts::text(12.5));
    QPalette errorPalette = m_nameError->palette();
    errorPalette.setColor(QPalette::WindowText, QColor::fromRgba(0xFFEF4444));
    m_nameError->setPalette(errorPalette);
    m_nameError->hide();
    column->addWidget(m_nameError);
    connect(m_create, &QPushButton::clicked, this, [this] { create(); });
    connect(m_newName, &QLineEdit::returnPressed, this, [this] { create(); });
    connect(m_newName, &QLineEdit::textEdited, this, [this] {
        // Every edit checks the name again and drops the message of a failed create.
        m_touched = true;
        m_error.reset();
        showNameError();
    });
    return field;
}

void FolderPickerSheet::startCreating()
{
    m_newRow->hide();
    m_newField->show();
    m_newName->setFocus();
}

void FolderPickerSheet::showNameError()
{
    std::optional<QString> message = m_error;
    if (!message && m_touched)
        message = m_notes.validateFolderName(m_newName->text());
    m_nameError->setText(message.value_or(QString()));
    m_nameError->setVisible(message.has_value());
}

bool FolderPickerSheet::isOpen() const
{
    const Navigator *navigator = Navigator::of(this);
    return navigator && navigator->routeOf(this);
}

QCoro::Task<void> FolderPickerSheet::create()
{
    if (m_busy)
        co_return;
    if (m_notes.validateFolderName(m_newName->text())) {
        m_touched = true;
        m_error.reset();
        showNameError();
        co_return;
    }
    const QPointer<FolderPickerSheet> self(this);
    m_busy = true;
    m_create->setEnabled(false);
    NoteFolder created;
    try {
        // A folder made here is always a top-level one, wherever the items sit now.
        auto creating = m_notes.createFolder(m_newName->text());
        created = co_await std::move(creating);
    } catch (...) {
        if (!self || !isOpen())
            co_return;
        m_busy = false;
        m_create->setEnabled(true);
        m_touched = true;
        m_error = NotesFeedback::messageFor(std::current_exception());
        showNameError();
        co_return;
    }
    if (self && isOpen())
        Navigator::of(this)->pop(FolderChoice{created.id});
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
