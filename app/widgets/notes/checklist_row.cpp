/*
 * Shows one item and turns what the user does to it into signals, without changing the item
 * itself. Data comes in through display(), which sets the widgets while m_loading is true, so only
 * changes made by the user go out again.
 */
#include "widgets/notes/checklist_row.h"

#include "models/notes/checklist_item.h"
#include "ui/app_theme.h"
#include "ui/fonts.h"
#include "ui/material_icons.h"
#include "ui/themed_color.h"
#include "widgets/notes/checklist_item_field.h"
#include "widgets/notes/note_editing.h"

#include <QCheckBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QToolButton>

ChecklistRow::ChecklistRow(const QString &id, QWidget *parent)
    : QWidget(parent)
    , m_id(id)
    , m_handle(new QLabel(QString(QChar(0xe945)))) // drag_indicator
    , m_check(new QCheckBox)
    , m_field(new ChecklistItemField)
    , m_delete(new QToolButton)
{
    setObjectName(QStringLiteral("checklist-") + id);
    m_field->setObjectName(QStringLiteral("checklist_item_text"));
    m_check->setObjectName(QStringLiteral("checklist_item_check"));
    m_delete->setObjectName(QStringLiteral("checklist_item_delete"));
    m_delete->setToolTip(QStringLiteral("Delete item"));
    m_delete->setAccessibleName(QStringLiteral("Delete item"));
    m_delete->setAutoRaise(true);
    m_delete->setFont(Fonts::icons(18));
    m_delete->setText(QString(QChar(MaterialIcons::close)));
    // Only as wide as its icon: the room it keeps beside the text is taken from the text.
    m_delete->setFixedSize(28, 28);
    m_delete->setVisible(false);
    m_handle->setObjectName(QStringLiteral("checklist_item_handle"));
    m_handle->setToolTip(QStringLiteral("Drag to reorder"));
    m_handle->setAccessibleName(QStringLiteral("Drag to reorder"));
    m_handle->setFont(Fonts::icons(18));
    m_handle->setCursor(Qt::OpenHandCursor);
    // Both keep their room while hidden: the text wraps at one width, focused or not, so
    // focusing an item never moves its words onto other lines.
    for (QWidget *side : {static_cast<QWidget *>(m_handle), static_cast<QWidget *>(m_delete)}) {
        QSizePolicy keepRoom = side->sizePolicy();
        keepRoom.setRetainSizeWhenHidden(true);
        side->setSizePolicy(keepRoom);
    }
    // Adding the widgets to this layout makes them children of the row. The editor's event filter
    // relies on that: it finds the row as the handle's parent.
    auto *row = new QHBoxLayout(this);
    row->setContentsMargins(0, 2, 0, 2);
    row->setSpacing(6);
    row->addWidget(m_handle, 0, Qt::AlignTop);
    row->addWidget(m_check, 0, Qt::AlignTop);
    row->addWidget(m_field, 1);
    row->addWidget(m_delete, 0, Qt::AlignTop);
    // toggled and textChanged fire for changes made from code as well. Without the m_loading
    // check, display() would send the item's own values back as edits and start another round of
    // updates.
    connect(m_check, &QCheckBox::toggled, this, [this](bool checked) {
        if (!m_loading)
            Q_EMIT checkToggled(checked);
    });
    connect(m_field, &QPlainTextEdit::textChanged, this, [this] {
        if (!m_loading)
            Q_EMIT textEdited(NoteEditing::fieldText(m_field));
    });
    connect(m_field, &ChecklistItemField::enterPressed, this, &ChecklistRow::enterPressed);
    connect(m_field, &ChecklistItemField::pasted, this, &ChecklistRow::pasted);
    connect(m_field, &ChecklistItemField::focusChanged, this,
        [this](bool focused) { m_delete->setVisible(focused && !m_readOnly); });
    connect(m_delete, &QToolButton::clicked, this, &ChecklistRow::deleteRequested);
}

void ChecklistRow::display(const ChecklistItem &item, bool readOnly)
{
    m_loading = true;
    m_readOnly = readOnly;
    if (m_check->isChecked() != item.checked)
        m_check->setChecked(item.checked);
    m_check->setEnabled(!readOnly);
    // Replacing the text would lose the caret and the undo history, so it is done just when the
    // texts differ, and the caret then goes to the end.
    if (NoteEditing::fieldText(m_field) != item.text) {
        NoteEditing::setFieldText(m_field, item.text);
        m_field->moveCursor(QTextCursor::End);
    }
    m_field->setReadOnly(readOnly);
    // Only unchecked items can be reordered, so a checked one gets no handle.
    m_handle->setVisible(!item.checked && !readOnly);
    QFont font = Fonts::text(15);
    font.setStrikeOut(item.checked);
    m_field->setFont(font);
    // A checked item reads in the muted colour; both follow the theme.
    ThemedColor::follow(m_field, QPalette::Text, [checked = item.checked] {
        return AppTheme::current().palette().color(checked ? QPalette::PlaceholderText : QPalette::WindowText);
    });
    m_loading = false;
}
