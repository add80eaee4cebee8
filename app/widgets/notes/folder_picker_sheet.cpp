/*
 * Lets the user pick the folder that items or a folder should move to, or make a new one on the
 * spot. The constructor lists the places once, as they are at opening; a tap on a row pops the
 * route with a FolderChoice, and create() does the same with the folder it has just stored. A
 * choice holding no id means "No folder", which differs from an empty result, where nothing was
 * chosen. The static functions build the sheet in one of two forms and pass it to present(), which
 * waits for the answer.
 */
#include "widgets/notes/folder_picker_sheet.h"

#include "data/vault_folder_icons.h"
#include "navigation/navigator.h"
#include "services/notes/notes_service.h"
#include "ui/app_colors.h"
#include "ui/fonts.h"
#include "widgets/centred_scroll.h"
#include "widgets/desk/desk.h"
#include "widgets/notes/folder_picker_row.h"
#include "widgets/notes/notes_feedback.h"
#include "widgets/notes/notes_sheet_frame.h"
#include "widgets/notes/vault_tile_look.h"
#include "widgets/rounded_field.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPointer>
#include <QPushButton>
#include <QScrollArea>
#include <QVBoxLayout>

namespace {

// The same limit as in the folder editor, so a name that fits one fits the other.
constexpr int pickerNameLimit = 60;
constexpr char16_t pickerNotesGlyph = 0xe26c;
constexpr char16_t pickerNewFolderGlyph = 0xe2cc; // create_new_folder
constexpr QRgb pickerBlue = 0xFF0066FF;

QColor pickerBlueAccent()
{
    return QColor::fromRgba(pickerBlue);
}

QColor noFolderAccent()
{
    return AppColors::pick(0xFF94A3B8, 0xFF64748B);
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

    // The heading stays put while the places scroll under it.
    auto *body = new QWidget;
    m_rows = new QVBoxLayout(body);
    m_rows->setContentsMargins(0, 0, 0, 0);
    m_rows->setSpacing(0);
    m_list = plainScroll(body);
    m_list->setObjectName(QStringLiteral("folder_picker_list"));
    column->addWidget(m_list, 1);

    // The first row stands for no folder at all. It is the current one when no current id was
    // given, and its tap pops a choice whose id is empty.
    addChoiceRow(
        new FolderPickerRow(QStringLiteral("folder-picker-none"), QStringLiteral("No folder"),
            {.icon = QString(QChar(pickerNotesGlyph)), .accent = &noFolderAccent, .current = !currentFolderId}),
        std::nullopt);
    for (const NoteFolder &top : notes.childrenOf(std::nullopt)) {
        // An empty exclusion equals no id, so nothing is skipped then. Skipping a folder here
        // leaves out its children as well, since they are listed only after it.
        if (top.id == excludeFolderId)
            continue;
        addFolderRow(top, currentFolderId == top.id, false);
        if (topLevelOnly)
            continue;
        for (const NoteFolder &child : notes.childrenOf(top.id))
            addFolderRow(child, currentFolderId == child.id, true);
    }
    m_rows->addSpacing(4);
    m_newRow = new FolderPickerRow(QStringLiteral("folder-picker-new"), QStringLiteral("New folder"),
        {.icon = QString(QChar(pickerNewFolderGlyph)), .accent = &pickerBlueAccent});
    connect(m_newRow, &QAbstractButton::clicked, this, &FolderPickerSheet::startCreating);
    m_rows->addWidget(m_newRow);
    // The field takes the place right under the "New folder" row and stays hidden until
    // startCreating() swaps the two.
    m_newField = buildNewFolderField();
    m_newField->hide();
    m_rows->addWidget(m_newField);
    // Takes up spare height, so the rows stay together at the top of a list taller than they need.
    m_rows->addStretch(1);
}

void FolderPickerSheet::addFolderRow(const NoteFolder &folder, bool current, bool indent)
{
    // Worked out now and captured by value: the folder is only a reference into the caller's list,
    // which the row outlives.
    const QColor accent = folderAccent(folder);
    addChoiceRow(new FolderPickerRow(QStringLiteral("folder-picker-") + folder.id, folder.name,
                     {.icon = FolderIcons::of(folder.iconKey),
                         .accent = [accent] { return accent; },
                         .indent = indent,
                         .current = current}),
        folder.id);
}

void FolderPickerSheet::addChoiceRow(FolderPickerRow *row, std::optional<QString> folderId)
{
    connect(row, &QAbstractButton::clicked, this, [this, folderId] {
        if (Navigator *navigator = Navigator::of(this))
            navigator->pop(FolderChoice{folderId});
    });
    m_rows->addWidget(row);
}

// Swaps the scroll area's own height hint for what its content needs at this width. With side
// margins of 20, a width of 400 leaves 360 for the rows; if the layout asks for 300, of which the
// list's hint is 200, and the rows need 520, the result is 620.
int FolderPickerSheet::heightForWidth(int width) const
{
    const QMargins margins = layout()->contentsMargins();
    const int inner = width - margins.left() - margins.right();
    const QWidget *body = m_list->widget();
    const int listHeight = body->hasHeightForWidth() ? body->heightForWidth(inner) : body->sizeHint().height();
    // The heading's texts do not wrap, so only the list's height depends on the width.
    return layout()->totalSizeHint().height() - m_list->sizeHint().height() + listHeight;
}

// Also sets m_newName, m_create and m_nameError, which startCreating(), showNameError() and
// create() use unchecked, so the constructor has to call it. The returned widget has no parent
// until the caller adds it to the list.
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

// Goes one way: nothing brings the "New folder" row back while this sheet lives.
void FolderPickerSheet::startCreating()
{
    m_newRow->hide();
    m_newField->show();
    m_newName->setFocus();
    // The list scrolls inside the sheet: bring the field into view once the list has been laid out
    // again, and let the sheet take its new height.
    layout()->invalidate();
    // Queued, because the field has no place in the list until the layout has run. With the sheet
    // as context, the call is dropped if the sheet goes first.
    QMetaObject::invokeMethod(
        this, [this] { m_list->ensureWidgetVisible(m_newField, 0, 0); }, Qt::QueuedConnection);
}

// A failure of the last create wins over the name check, and the name is checked only once
// m_touched is set, so the empty field does not open with an error.
void FolderPickerSheet::showNameError()
{
    std::optional<QString> message = m_error;
    if (!message && m_touched)
        message = m_notes.validateFolderName(m_newName->text());
    m_nameError->setText(message.value_or(QString()));
    // isVisibleTo leaves out whether the sheet itself is on screen. The layout is invalidated only
    // when the message comes or goes, since that changes the height the sheet asks for.
    if (m_nameError->isVisibleTo(this) != message.has_value()) {
        m_nameError->setVisible(message.has_value());
        layout()->invalidate();
    }
}

// Tells whether the sheet still has a route. A live widget alone does not prove it, and popping
// without one could close something else.
bool FolderPickerSheet::isOpen() const
{
    const Navigator *navigator = Navigator::of(this);
    return navigator && navigator->routeOf(this);
}

// Stores the typed name as a folder and closes the sheet with it as the choice. After a success
// the busy flag stays set, so a second Enter cannot make another folder.
QCoro::Task<void> FolderPickerSheet::create()
{
    if (m_busy)
        co_return;
    // The message itself is not kept: with m_touched set and the old failure cleared,
    // showNameError() runs the same check and shows it.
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
        // A sheet that is gone or already closed has nowhere to show the error, so the failure
        // ends here.
        if (!self || !isOpen())
            co_return;
        m_busy = false;
        m_create->setEnabled(true);
        m_touched = true;
        // Stays in front of the name check until the next edit or the next failed check in
        // create() clears it.
        m_error = NotesFeedback::messageFor(std::current_exception());
        showNameError();
        co_return;
    }
    // The folder stays stored even if the sheet was closed meanwhile; only the choice is dropped
    // then.
    if (self && isOpen())
        Navigator::of(this)->pop(FolderChoice{created.id});
}

void FolderPickerSheet::paintEvent(QPaintEvent *)
{
    NotesSheetFrame::paint(this, Desk::hairline());
}

// Takes over the sheet, which has no parent yet: it is handed to the navigator, or deleted here
// when there is none.
QCoro::Task<std::optional<FolderChoice>> FolderPickerSheet::present(QWidget *context, FolderPickerSheet *sheet)
{
    Navigator *navigator = context ? Navigator::of(context) : nullptr;
    if (!navigator) {
        delete sheet;
        co_return std::nullopt;
    }
    auto picking = navigator->showBottomSheet<FolderChoice>(sheet, {.maxHeightFactor = maxHeightShare});
    co_return co_await std::move(picking);
}

// Offers both levels and leaves nothing out; the check goes to the folder the items are in, or to
// "No folder".
QCoro::Task<std::optional<FolderChoice>> FolderPickerSheet::show(
    QWidget *context, NotesService &notes, std::optional<QString> currentFolderId)
{
    return present(
        context, new FolderPickerSheet(notes, currentFolderId, false, std::nullopt, QStringLiteral("Move to")));
}

// Offers top-level folders only, without the folder being moved, which cannot become its own
// parent. Its present parent gets the check.
QCoro::Task<std::optional<FolderChoice>> FolderPickerSheet::showTopLevel(
    QWidget *context, NotesService &notes, std::optional<QString> parentId, QString folderId)
{
    return present(context, new FolderPickerSheet(notes, parentId, true, folderId, QStringLiteral("Move folder to")));
}
