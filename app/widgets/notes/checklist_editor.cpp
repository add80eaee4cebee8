/*
 * Keeps a column of rows in step with the item list in m_items. A row reports an edit with its
 * item's id, the handler changes m_items first, sync() then matches the rows to it, and changed()
 * hands the list to the owner. Plain typing skips sync(), since the field already shows the text.
 * sync() itself reports nothing, so folding and switching to read-only use it alone. Focus moves
 * wait for the next turn of the event loop, and whatever runs later finds its row by id again, as
 * rows come and go.
 */
#include "widgets/notes/checklist_editor.h"

#include "clock.h"
#include "navigation/popup_menu.h"
#include "ui/fonts.h"
#include "ui/material_icons.h"
#include "ui/themed_color.h"
#include "widgets/desk/desk.h"
#include "widgets/notes/checklist_item_field.h"
#include "widgets/notes/checklist_row.h"
#include "widgets/notes/note_editing.h"
#include "widgets/notes/notes_feedback.h"

#include <QLabel>
#include <QMouseEvent>
#include <QPointer>
#include <QPushButton>
#include <QTimer>
#include <QToolButton>
#include <QVBoxLayout>

namespace {

enum class CheckedAction { uncheckAll, deleteChecked };

// The button is made without a parent, so the caller has to put it into a layout or it is never
// owned.
QPushButton *checklistFlatButton(const QString &text, const QString &key)
{
    auto *button = new QPushButton(text);
    button->setObjectName(key);
    button->setFlat(true);
    button->setCursor(Qt::PointingHandCursor);
    button->setFont(Fonts::text(14, 500));
    button->setStyleSheet(QStringLiteral("QPushButton { text-align: left; padding: 12px 4px; border: none; }"));
    return button;
}

} // namespace

ChecklistEditor::ChecklistEditor(
    QList<ChecklistItem> items, Changed onChanged, QWidget *header, bool readOnly, QWidget *parent)
    : QScrollArea(parent)
    , m_items(std::move(items))
    , m_onChanged(std::move(onChanged))
    , m_readOnly(readOnly)
    , m_unchecked(new QVBoxLayout)
    , m_checked(new QVBoxLayout)
{
    setObjectName(QStringLiteral("checklist_editor"));
    setFrameShape(QFrame::NoFrame);
    setWidgetResizable(true);
    setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    auto *content = new QWidget;
    auto *column = new QVBoxLayout(content);
    column->setContentsMargins(0, 0, 0, 24);
    column->setSpacing(0);
    if (header)
        column->addWidget(header);
    m_unchecked->setSpacing(0);
    m_checked->setSpacing(0);
    column->addLayout(m_unchecked);

    auto *add = checklistFlatButton(QStringLiteral("+  List item"), QStringLiteral("checklist_add"));
    // A hint of where the next item goes, not an item: grey like the fields' hints.
    ThemedColor::follow(add, QPalette::ButtonText, &Desk::mutedText);
    // No id means there is no item to insert after; Enter in a row passes that row's id instead.
    connect(add, &QPushButton::clicked, this, [this] { addAfter(std::nullopt); });
    m_addRow = add;
    column->addWidget(m_addRow);

    // The checked items' header, under a line that sets them apart from the list above.
    m_checkedHeader = new QWidget;
    auto *headerColumn = new QVBoxLayout(m_checkedHeader);
    headerColumn->setContentsMargins(0, 0, 0, 0);
    headerColumn->setSpacing(0);
    auto *divider = new QWidget;
    divider->setObjectName(QStringLiteral("checklist_checked_divider"));
    divider->setFixedHeight(1);
    divider->setAutoFillBackground(true);
    ThemedColor::follow(divider, QPalette::Window, &Desk::hairline);
    headerColumn->addWidget(divider);
    auto *headerRow = new QHBoxLayout;
    headerRow->setContentsMargins(0, 0, 0, 0);
    headerColumn->addLayout(headerRow);
    auto *fold = checklistFlatButton(QString(), QStringLiteral("checklist_checked_header"));
    m_checkedLabel = new QLabel;
    m_checkedLabel->setObjectName(QStringLiteral("checklist_checked_label"));
    m_checkedLabel->setTextFormat(Qt::PlainText);
    m_checkedLabel->setFont(Fonts::text(14, 600));
    // The label lies on top of the fold button, so it has to let clicks through or pressing the
    // text would not fold the list.
    m_checkedLabel->setAttribute(Qt::WA_TransparentForMouseEvents);
    auto *foldLayout = new QHBoxLayout(fold);
    foldLayout->setContentsMargins(4, 0, 0, 0);
    foldLayout->addWidget(m_checkedLabel);
    // A push button works out its size hint from its own text, which is empty here, and ignores
    // the layout inside it, so the height has to be given.
    fold->setMinimumHeight(48);
    connect(fold, &QPushButton::clicked, this, [this] {
        m_showChecked = !m_showChecked;
        sync();
    });
    auto *menu = new QToolButton;
    menu->setObjectName(QStringLiteral("checklist_checked_menu"));
    menu->setToolTip(QStringLiteral("Checked items"));
    menu->setAccessibleName(QStringLiteral("Checked items"));
    menu->setAutoRaise(true);
    menu->setFont(Fonts::icons(20));
    menu->setText(QString(QChar(0xe5d4))); // more_vert
    connect(menu, &QToolButton::clicked, this, &ChecklistEditor::showCheckedMenu);
    m_checkedMenu = menu;
    headerRow->addWidget(fold, 1);
    headerRow->addWidget(menu);
    column->addWidget(m_checkedHeader);
    column->addLayout(m_checked);
    // The stretch takes the spare height of a short list; without it the rows would spread down
    // the view.
    column->addStretch(1);
    // This comes before sync(), which creates the rows as children of widget(). The scroll area
    // owns the content from here on.
    setWidget(content);
    sync();
}

// Rows get the mode from display() inside sync(), which also hides the add button and the checked
// items' menu.
void ChecklistEditor::setReadOnly(bool readOnly)
{
    if (m_readOnly == readOnly)
        return;
    m_readOnly = readOnly;
    sync();
}

void ChecklistEditor::setSidePadding(int left, int right)
{
    // The bottom margin repeats the 24 set in the constructor, because setting the margins
    // replaces all four.
    widget()->layout()->setContentsMargins(left, 0, right, 24);
}

void ChecklistEditor::focusFirstItem()
{
    if (m_readOnly)
        return;
    if (m_items.uncheckedCount() == 0) {
        addAfter(std::nullopt);
        return;
    }
    // Unchecked items come first in the list, so with at least one of them the first item is
    // unchecked.
    ChecklistRow *row = m_rows.value(m_items.items().first().id);
    if (!row)
        return;
    row->field()->setFocus(Qt::OtherFocusReason);
    row->field()->moveCursor(QTextCursor::End);
}

// Takes both typed and pasted text. A change that may add items goes through sync(), one that
// leaves the field out of step redraws just that row, and ordinary typing touches no widget, which
// keeps the caret still.
void ChecklistEditor::onText(const QString &id, const QString &text)
{
    // Measured on the incoming text: after typing past the limit the field equals that text, so
    // the comparison below would miss it. A paste is the other case, as the field has not been
    // changed yet and still holds its old text.
    const bool tooLong = text.size() > ChecklistItems::maxTextLength;
    const ChecklistItems::Split split = m_items.applyText(id, text);
    if (split.focusId || text.contains(QLatin1Char('\n')) || text.contains(QLatin1Char('\r'))) {
        sync();
    } else if (ChecklistRow *row = m_rows.value(id); row && (tooLong || NoteEditing::fieldText(row->field()) != text)) {
        // A paste, or typing past the limit: the field shows what the item holds.
        row->display(m_items.items()[m_items.indexOf(id)], m_readOnly);
    }
    // The item to focus may be a new one, whose row exists only after the sync() above.
    if (split.focusId)
        focusLater(*split.focusId);
    if (split.capped)
        showCap();
    changed();
}

void ChecklistEditor::addAfter(const std::optional<QString> &id)
{
    if (m_readOnly)
        return;
    // An empty result means the item was refused: the user sees the limit message, and the owner
    // is not called because nothing changed.
    const std::optional<QString> added = m_items.insertAfter(id);
    if (!added) {
        showCap();
        return;
    }
    sync();
    focusLater(*added);
    changed();
}

void ChecklistEditor::setChecked(const QString &id, bool checked)
{
    if (m_items.indexOf(id) < 0)
        return;
    m_items.setChecked(id, checked, Clock::nowMs());
    // Moves the row to the other group's layout. The check box the user clicked already has the
    // new state, so display() leaves it alone.
    sync();
    changed();
}

void ChecklistEditor::deleteItem(const QString &id)
{
    const int index = m_items.indexOf(id);
    if (index < 0)
        return;
    const bool wasChecked = m_items.items()[index].checked;
    ChecklistRow *row = m_rows.value(id);
    // Index, group and focus are read before the removal, since sync() hides the row and a hidden
    // field loses its focus.
    const bool hadFocus = row && row->field()->hasFocus();
    m_items.remove(id);
    sync();
    if (hadFocus) {
        // The nearest item above in the same group, else the group's first.
        std::optional<QString> next;
        const QList<ChecklistItem> &items = m_items.items();
        // With A and B unchecked and C and D checked, deleting C (index 2) looks at B and A, finds
        // neither checked, and the second loop then picks D. Deleting B (index 1) picks A at once.
        // If the group is now empty, no focus is set.
        for (int each = index - 1; each >= 0 && !next; --each) {
            if (items[each].checked == wasChecked)
                next = items[each].id;
        }
        for (int each = 0; each < items.size() && !next; ++each) {
            if (items[each].checked == wasChecked)
                next = items[each].id;
        }
        if (next)
            focusLater(*next);
    }
    changed();
}

void ChecklistEditor::showCheckedMenu()
{
    QPointer<ChecklistEditor> self(this);
    // The editor is a parameter, not a capture: parameters are copied into the coroutine's frame,
    // while captures live in the lambda object, which is gone once this statement ends and the
    // menu is still open.
    [](QPointer<ChecklistEditor> editor) -> QCoro::Task<void> {
        QList<MenuItem> items{{CheckedAction::uncheckAll, QStringLiteral("Uncheck all"), 0, true, false, false,
                                  QStringLiteral("checklist_uncheck_all")},
            {CheckedAction::deleteChecked, QStringLiteral("Delete checked"), 0, true, true, false,
                QStringLiteral("checklist_delete_checked")}};
        auto opening = PopupMenu::showUnder<CheckedAction>(editor->m_checkedMenu, items);
        const std::optional<CheckedAction> chosen = co_await std::move(opening);
        // The editor may have been destroyed while the menu was open, so it is checked before any
        // use. No choice leaves the list as it is.
        if (!editor || !chosen)
            co_return;
        if (*chosen == CheckedAction::uncheckAll) {
            editor->m_items.uncheckAll();
            editor->sync();
            editor->changed();
        } else {
            editor->deleteChecked();
        }
    }(self);
}

void ChecklistEditor::deleteChecked()
{
    const QList<ChecklistItem> removed = m_items.takeChecked();
    if (removed.isEmpty())
        return;
    sync();
    changed();
    const QString message = removed.size() == 1 ? QStringLiteral("Deleted 1 checked item")
                                                : QStringLiteral("Deleted %1 checked items").arg(removed.size());
    QPointer<ChecklistEditor> self(this);
    // The bar's action keeps its own copy of the removed items, and a guarded pointer because Undo
    // may be pressed after the editor is gone. Undo goes through sync() and changed() like any
    // other edit.
    NotesFeedback::showBar(this, SnackBar{message, QColor(), std::nullopt, QStringLiteral("Undo")}, [self, removed] {
        if (!self)
            return;
        self->m_items.restore(removed);
        self->sync();
        self->changed();
    });
}

void ChecklistEditor::showCap()
{
    NotesFeedback::showBar(this, SnackBar{QStringLiteral("A checklist can hold up to 500 items."), QColor(), 4000, {}});
}

// First gives each item its old row or a new one, then drops the rows left over, then puts all
// rows in order. Taking rows out of m_rows as they are matched leaves exactly those whose item is
// gone.
void ChecklistEditor::sync()
{
    QHash<QString, ChecklistRow *> kept;
    for (const ChecklistItem &item : m_items.items()) {
        ChecklistRow *row = m_rows.take(item.id);
        if (!row) {
            row = new ChecklistRow(item.id, widget());
            // The lambdas hold a copy of the id, since the loop's item belongs to a list that
            // later edits change. An index would go stale after a reorder.
            const QString id = item.id;
            connect(row, &ChecklistRow::textEdited, this, [this, id](const QString &text) { onText(id, text); });
            connect(row, &ChecklistRow::pasted, this, [this, id](const QString &text) { onText(id, text); });
            connect(row, &ChecklistRow::enterPressed, this, [this, id] { addAfter(id); });
            connect(row, &ChecklistRow::checkToggled, this, [this, id](bool checked) { setChecked(id, checked); });
            connect(row, &ChecklistRow::deleteRequested, this, [this, id] { deleteItem(id); });
            row->dragHandle()->installEventFilter(this);
        }
        row->display(item, m_readOnly);
        kept.insert(item.id, row);
    }
    for (ChecklistRow *gone : std::as_const(m_rows)) {
        // Deletion is put off because sync() may be running inside a signal of this very row, as
        // when its delete button is clicked. Hiding takes it out of sight at once.
        gone->hide();
        gone->deleteLater();
    }
    m_rows = kept;
    // Re-adding in display order moves each row where it belongs; the widgets stay.
    for (const ChecklistItem &item : m_items.items()) {
        ChecklistRow *row = m_rows.value(item.id);
        QVBoxLayout *group = item.checked ? m_checked : m_unchecked;
        // The row's former group is not recorded, so it is removed from both; a layout that does
        // not hold the widget ignores the call.
        m_unchecked->removeWidget(row);
        m_checked->removeWidget(row);
        group->addWidget(row);
        row->setVisible(!item.checked || m_showChecked);
    }
    const int checked = m_items.checkedCount();
    m_addRow->setVisible(!m_readOnly);
    m_checkedHeader->setVisible(checked > 0);
    m_checkedMenu->setVisible(!m_readOnly);
    m_checkedLabel->setText(QString(m_showChecked ? QStringLiteral("▴  ") : QStringLiteral("▾  "))
        + QStringLiteral("Checked (%1)").arg(checked));
}

// Handles a drag by a row's handle as a press and a release, without moving the row in between.
// Other events go to the base class, which itself filters the content widget to follow its size.
bool ChecklistEditor::eventFilter(QObject *watched, QEvent *event)
{
    auto *handle = qobject_cast<QWidget *>(watched);
    auto *row = handle ? qobject_cast<ChecklistRow *>(handle->parentWidget()) : nullptr;
    if (!row || m_readOnly)
        return QScrollArea::eventFilter(watched, event);
    if (event->type() == QEvent::MouseButtonPress) {
        m_dragId = row->id();
        row->raise();
        return true;
    }
    if (event->type() == QEvent::MouseButtonRelease && m_dragId == row->id()) {
        m_dragId.clear();
        const int from = m_items.indexOf(row->id());
        // The release reaches the handle that took the press, wherever the pointer is by then, so
        // its position is relative to the handle and is mapped to the content, where row geometry
        // is measured.
        const QPoint at
            = widget()->mapFromGlobal(handle->mapToGlobal(static_cast<QMouseEvent *>(event)->position().toPoint()));
        const int to = dropIndex(from, at.y());
        // Dropping a row back in its own place neither reorders nor calls the owner.
        if (from >= 0 && to != from) {
            m_items.reorderUnchecked(from, to);
            sync();
            changed();
        }
        return true;
    }
    return QScrollArea::eventFilter(watched, event);
}

// Counts the unchecked rows whose middle is at or above y, the dragged one included, then takes
// one off if that row was among those passed. With middles at 10, 30, 50 and 70, dragging row 0 to
// 55 passes three rows and gives 2; dragging row 3 to 35 passes two and stays 2.
int ChecklistEditor::dropIndex(int from, int y) const
{
    int index = 0;
    for (const ChecklistItem &item : m_items.items()) {
        if (item.checked)
            break;
        const ChecklistRow *row = m_rows.value(item.id);
        if (row && y < row->geometry().center().y())
            break;
        ++index;
    }
    return index > from ? index - 1 : index;
}

void ChecklistEditor::focusLater(const QString &id)
{
    QPointer<ChecklistEditor> self(this);
    // Waiting a turn lets the current key press or click finish and a new row be laid out before
    // it is focused and scrolled to. The row is looked up again then, as it may have gone.
    QTimer::singleShot(0, this, [self, id] {
        ChecklistRow *row = self ? self->m_rows.value(id) : nullptr;
        if (!row)
            return;
        row->field()->setFocus(Qt::OtherFocusReason);
        row->field()->moveCursor(QTextCursor::End);
        self->ensureWidgetVisible(row);
    });
}

void ChecklistEditor::changed()
{
    if (m_onChanged)
        m_onChanged(m_items.items());
}
