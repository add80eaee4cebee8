/*
 * Shows the form for a new or existing folder and carries its result back to whoever opened it.
 * The static show() pushes the sheet as a route and suspends; taps on icons and colours only
 * change the chosen keys and the preview, while save() validates, calls the notes service and pops
 * the route with the stored folder, which resumes show(). The chosen colour reaches the preview
 * and the icon squares through accent(). Saving is asynchronous, so the sheet may be gone when it
 * returns, and a busy flag keeps a second save out meanwhile.
 */
#include "widgets/notes/folder_editor_sheet.h"

#include "data/vault_folder_icons.h"
#include "data/vault_note_colors.h"
#include "navigation/navigator.h"
#include "services/notes/notes_service.h"
#include "ui/app_colors.h"
#include "ui/fonts.h"
#include "ui/material_icons.h"
#include "ui/themed_color.h"
#include "widgets/desk/desk.h"
#include "widgets/notes/notes_feedback.h"
#include "widgets/notes/notes_sheet_frame.h"
#include "widgets/rounded_field.h"
#include "widgets/wrap_layout.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPainter>
#include <QPointer>
#include <QPushButton>
#include <QVBoxLayout>

namespace {

constexpr int folderNameLimit = 60;

// A square with one folder icon, drawn by its symbol name through the icon font's ligatures.
class FolderIconChoice final : public QAbstractButton
{
public:
    // The accent comes as a function because it is asked for at each paint: picking another colour
    // later needs only a repaint, not new buttons.
    FolderIconChoice(const QString &key, std::function<QColor()> accent)
        : m_key(key)
        , m_accent(std::move(accent))
    {
        setObjectName(QStringLiteral("folder-icon-") + key);
        setAccessibleName(key + QStringLiteral(" icon"));
        setCheckable(true);
        setAutoExclusive(true);
        setFixedSize(44, 44);
        setCursor(Qt::PointingHandCursor);
    }

protected:
    void paintEvent(QPaintEvent *) override
    {
        QPainter painter(this);
        painter.setRenderHint(QPainter::Antialiasing);
        const QColor accent = m_accent();
        QColor wash = accent;
        wash.setAlphaF(0.2);
        painter.setPen(isChecked() ? QPen(accent, 2) : QPen(AppColors::pick(0xFF1E293B, 0xFFE2E8F0), 1));
        painter.setBrush(isChecked() ? wash : AppColors::pick(0xFF1E293B, 0xFFF1F5F9));
        // Drawn one pixel in: the chosen outline is two pixels wide and centred on its path, so it
        // covers pixels 0 to 2 and is not cut at the widget's edge.
        painter.drawRoundedRect(QRectF(rect()).adjusted(1, 1, -1, -1), 12, 12);
        painter.setFont(Fonts::icons(22));
        painter.setPen(isChecked() ? accent : Desk::mutedText());
        painter.drawText(rect(), Qt::AlignCenter, FolderIcons::of(m_key));
    }

private:
    QString m_key;
    std::function<QColor()> m_accent;
};

// A round swatch of one note colour; "default" shows the app's blue.
class FolderColorChoice final : public QAbstractButton
{
public:
    explicit FolderColorChoice(const NoteColor &color)
        : m_swatch(
            color.key == QStringLiteral("default") ? QColor::fromRgba(0xFF0066FF) : QColor::fromRgba(color.accent))
    {
        setObjectName(QStringLiteral("folder-color-") + color.key);
        setAccessibleName(color.label + QStringLiteral(" colour"));
        setCheckable(true);
        setAutoExclusive(true);
        setFixedSize(40, 40);
        setCursor(Qt::PointingHandCursor);
    }

protected:
    void paintEvent(QPaintEvent *) override
    {
        QPainter painter(this);
        painter.setRenderHint(QPainter::Antialiasing);
        // The ring of the chosen swatch ends 2 pixels in and the dot starts at 6, which leaves a
        // gap of 4 pixels between them.
        if (isChecked()) {
            painter.setPen(QPen(m_swatch, 2));
            painter.setBrush(Qt::NoBrush);
            painter.drawEllipse(QRectF(rect()).adjusted(1, 1, -1, -1));
        }
        painter.setPen(Qt::NoPen);
        painter.setBrush(m_swatch);
        painter.drawEllipse(QRectF(6, 6, 28, 28));
        if (isChecked())
            MaterialIcons::paint(painter, QRectF(6, 6, 28, 28), MaterialIcons::check, 16, Qt::white);
    }

private:
    QColor m_swatch;
};

QLabel *folderSectionLabel(const QString &text)
{
    auto *label = new QLabel(text.toUpper());
    label->setFont(Fonts::text(11, 800, 1.1));
    ThemedColor::follow(label, QPalette::WindowText, &Desk::mutedText);
    return label;
}

} // namespace

// For an existing folder the parent comes from the folder itself and the parentId argument is
// ignored. The initialisers read m_folder, not the moved-from argument, which works only because
// the header declares m_folder ahead of the members that depend on it.
FolderEditorSheet::FolderEditorSheet(
    NotesService &notes, std::optional<NoteFolder> folder, std::optional<QString> parentId, QWidget *parent)
    : QWidget(parent)
    , m_notes(notes)
    , m_folder(std::move(folder))
    , m_parentId(m_folder ? m_folder->parentId : parentId)
    , m_iconKey(FolderIcons::normalize(m_folder ? m_folder->iconKey : QStringLiteral("folder")))
    , m_colorKey(NoteColors::normalize(m_folder ? m_folder->colorKey : QStringLiteral("default")))
    , m_name(new RoundedField)
    , m_error(new QLabel)
    , m_preview(new QLabel)
    , m_save(new QPushButton(m_folder ? QStringLiteral("Save") : QStringLiteral("Create folder")))
{
    setObjectName(QStringLiteral("folder_editor_sheet"));
    // This decides wording only: the title of a new folder, and the "Inside" line, which an edited
    // subfolder shows as well.
    const std::optional<NoteFolder> parentFolder = m_notes.folderById(m_parentId);
    auto *column = new QVBoxLayout(this);
    column->setContentsMargins(20, 16, 20, 20);
    column->setSpacing(8);
    auto *title = NotesSheetFrame::title(m_folder ? QStringLiteral("Edit folder")
            : parentFolder                        ? QStringLiteral("New subfolder")
                                                  : QStringLiteral("New folder"));
    title->setObjectName(QStringLiteral("folder_editor_title"));
    column->addLayout(NotesSheetFrame::header(this, title, QStringLiteral("folder_editor_close")));
    if (parentFolder) {
        auto *inside = new QLabel(QStringLiteral("Inside ") + parentFolder->name);
        inside->setObjectName(QStringLiteral("folder_editor_inside"));
        // Folder names are typed by people, so one that looks like markup has to appear as
        // written.
        inside->setTextFormat(Qt::PlainText);
        inside->setFont(Fonts::text(12.5));
        column->addWidget(inside);
    }
    auto *nameRow = new QHBoxLayout;
    nameRow->setSpacing(12);
    m_preview->setFixedSize(48, 48);
    m_preview->setAlignment(Qt::AlignCenter);
    m_preview->setFont(Fonts::icons(26));
    nameRow->addWidget(m_preview);
    m_name->setObjectName(QStringLiteral("folder-name-field"));
    m_name->setText(m_folder ? m_folder->name : QString());
    m_name->setPlaceholderText(QStringLiteral("Folder name"));
    m_name->setMaxLength(folderNameLimit);
    m_name->setFont(Fonts::text(16, 700));
    m_name->setFixedHeight(48);
    nameRow->addWidget(m_name, 1);
    column->addLayout(nameRow);
    m_error->setObjectName(QStringLiteral("folder_editor_error"));
    m_error->setTextFormat(Qt::PlainText);
    m_error->setWordWrap(true);
    QPalette errorPalette = m_error->palette();
    errorPalette.setColor(QPalette::WindowText, QColor::fromRgba(0xFFEF4444));
    m_error->setPalette(errorPalette);
    m_error->hide();
    column->addWidget(m_error);

    column->addSpacing(10);
    column->addWidget(folderSectionLabel(QStringLiteral("Icon")));
    // Auto-exclusive buttons are grouped by their parent widget. Icons and colours each get a
    // container of their own; in a shared one, picking a colour would uncheck the icon.
    auto *icons = new QWidget;
    auto *iconWrap = new WrapLayout(8, 8, icons);
    for (const QString &key : FolderIcons::keys()) {
        auto *choice = new FolderIconChoice(key, [this] { return accent(); });
        choice->setChecked(key == m_iconKey);
        // The handler listens to clicked, which setChecked does not emit, so marking the initial
        // choice above runs nothing.
        connect(choice, &QAbstractButton::clicked, this, [this, key] {
            m_iconKey = key;
            refreshChoices();
        });
        iconWrap->addWidget(choice);
        m_icons.append(choice);
    }
    column->addWidget(icons);
    column->addSpacing(10);
    column->addWidget(folderSectionLabel(QStringLiteral("Colour")));
    auto *colors = new QWidget;
    auto *colorWrap = new WrapLayout(8, 8, colors);
    for (const NoteColor &color : NoteColors::all()) {
        auto *choice = new FolderColorChoice(color);
        choice->setChecked(color.key == m_colorKey);
        const QString key = color.key;
        connect(choice, &QAbstractButton::clicked, this, [this, key] {
            m_colorKey = key;
            refreshChoices();
        });
        colorWrap->addWidget(choice);
        m_colors.append(choice);
    }
    column->addWidget(colors);
    column->addSpacing(8);
    m_save->setObjectName(QStringLiteral("folder_editor_save"));
    m_save->setFont(Fonts::text(15, 700));
    m_save->setMinimumHeight(44);
    m_save->setCursor(Qt::PointingHandCursor);
    m_save->setStyleSheet(QStringLiteral("QPushButton { background: #0066FF; color: white; border: none; "
                                         "border-radius: 14px; } QPushButton:disabled { background: #64748B; }"));
    column->addWidget(m_save);
    // The returned task is dropped on purpose here and for the Enter key: a QCoro task starts at
    // once and runs on without its handle, and save() reports failures in the sheet itself.
    connect(m_save, &QPushButton::clicked, this, [this] { save(); });
    connect(m_name, &QLineEdit::returnPressed, this, [this] { save(); });
    // textEdited answers typing but not setText, so the sheet opens without a complaint about a
    // name nobody has touched.
    connect(m_name, &QLineEdit::textEdited, this, [this] {
        // Each edit checks the name again and drops the message of a failed save.
        showError(m_notes.validateFolderName(
            m_name->text(), m_parentId, m_folder ? std::optional(m_folder->id) : std::nullopt));
    });
    // Gives the preview its first icon and colours, which are set nowhere else.
    refreshChoices();
}

// Must give the same blue for "default" as FolderColorChoice paints, or the preview would differ
// from the swatch that was picked.
QColor FolderEditorSheet::accent() const
{
    return m_colorKey == QStringLiteral("default") ? QColor::fromRgba(0xFF0066FF)
                                                   : QColor::fromRgba(NoteColors::of(m_colorKey).accent);
}

// Brings the preview in line with the two chosen keys. The icon squares are repainted because
// their accent may have changed; the colour swatches keep their own colours and need no call.
void FolderEditorSheet::refreshChoices()
{
    const QColor color = accent();
    QColor wash = color;
    wash.setAlphaF(0.15);
    m_preview->setText(FolderIcons::of(m_iconKey));
    // The background needs the form with alpha, the text does not: the default blue at 0.15
    // becomes #260066ff behind an icon in #0066ff.
    m_preview->setStyleSheet(QStringLiteral("QLabel { background: %1; color: %2; border-radius: 12px; }")
                                 .arg(wash.name(QColor::HexArgb), color.name()));
    for (QAbstractButton *choice : std::as_const(m_icons))
        choice->update();
}

// No message clears the text and hides the label, so it takes no room in the column.
void FolderEditorSheet::showError(const std::optional<QString> &message)
{
    m_error->setText(message.value_or(QString()));
    m_error->setVisible(message.has_value());
}

// Validates, stores, then pops the route with the result. The busy flag is set before the first
// suspension and cleared only on failure, so after a success no further save can start while the
// sheet closes.
QCoro::Task<void> FolderEditorSheet::save()
{
    // Disabling the button is not enough, since Enter in the name field also leads here.
    if (m_busy)
        co_return;
    const std::optional<QString> excluded = m_folder ? std::optional(m_folder->id) : std::nullopt;
    // Typing has checked the name already, but the field may never have been edited: Save on a
    // new, empty sheet gets its first check here.
    if (const std::optional<QString> problem = m_notes.validateFolderName(m_name->text(), m_parentId, excluded)) {
        showError(problem);
        co_return;
    }
    // The sheet can be deleted during the waits below. This pointer lives in the coroutine's
    // frame, so it can still be asked then, and no member may be touched before it has been.
    QPointer<FolderEditorSheet> self(this);
    m_busy = true;
    m_save->setEnabled(false);
    std::optional<NoteFolder> result;
    try {
        if (m_folder) {
            // Works on a copy: the fields not offered here go back unchanged, and after a failure
            // m_folder is still the folder as it was opened.
            NoteFolder changed = *m_folder;
            changed.name = m_name->text();
            changed.iconKey = m_iconKey;
            changed.colorKey = m_colorKey;
            auto updating = m_notes.updateFolder(changed);
            co_await std::move(updating);
            if (!self)
                co_return;
            // Reads the folder back from the service, so the caller gets the stored state and not
            // the copy sent. It is empty if the folder can no longer be found.
            result = m_notes.folderById(changed.id);
        } else {
            auto creating = m_notes.createFolder(
                m_name->text(), NewFolderOptions{.parentId = m_parentId, .iconKey = m_iconKey, .colorKey = m_colorKey});
            // No check of the sheet is needed right here: result belongs to the coroutine's frame,
            // and the check after the try block comes before the next use of a member.
            result = co_await std::move(creating);
        }
    } catch (...) {
        if (!self)
            co_return;
        // Makes the sheet usable again with everything typed still in place, so the same save can
        // be retried.
        m_busy = false;
        m_save->setEnabled(true);
        showError(NotesFeedback::messageFor(std::current_exception()));
        co_return;
    }
    if (!self)
        co_return;
    // Without a folder to give back the route still closes, only with no value.
    if (Navigator *navigator = Navigator::of(this)) {
        if (result)
            navigator->pop(*result);
        else
            navigator->pop();
    }
}

void FolderEditorSheet::paintEvent(QPaintEvent *)
{
    NotesSheetFrame::paint(this, Desk::hairline());
}

// Gives an empty result at once, without building a sheet, when there is no context or it has no
// navigator. Otherwise it waits until the route completes. The sheet keeps a reference to the
// service, so the service must outlive it.
QCoro::Task<std::optional<NoteFolder>> FolderEditorSheet::show(
    QWidget *context, NotesService &notes, std::optional<NoteFolder> folder, std::optional<QString> parentId)
{
    Navigator *navigator = context ? Navigator::of(context) : nullptr;
    if (!navigator)
        co_return std::nullopt;
    auto *sheet = new FolderEditorSheet(notes, std::move(folder), parentId);
    Route *route = navigator->pushRoute(RouteKind::bottomSheet, sheet);
    // Opening gives the sheet's layer the focus; a new folder's name takes it from there, so
    // typing names the folder at once.
    if (!sheet->m_folder)
        sheet->m_name->setFocus(Qt::OtherFocusReason);
    Completion::Awaiter awaiter{route->completion()};
    co_return completionValue<NoteFolder>(co_await awaiter);
}

QCoro::Task<std::optional<NoteFolder>> createFolderFlow(
    QWidget *context, NotesService &notes, std::optional<QString> parentId)
{
    // Asked once, before the sheet is built. The empty result here is the same one a missing
    // navigator gives, so a caller cannot tell the two apart.
    if (notes.status() != NotesStatus::ready) {
        NotesFeedback::show(context, QStringLiteral("Notes are still loading. Try again in a moment."));
        co_return std::nullopt;
    }
    auto editing = FolderEditorSheet::show(context, notes, std::nullopt, parentId);
    co_return co_await std::move(editing);
}
