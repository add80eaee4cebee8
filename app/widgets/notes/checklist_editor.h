#pragma once

#include "models/notes/checklist_item.h"
#include "state/notes/checklist_items.h"

#include <functional>
#include <QHash>
#include <QScrollArea>

class ChecklistRow;
class QLabel;
class QVBoxLayout;

// Edits a checklist's items in place: unchecked items first, checked ones below a header that
// folds. Hands the whole list to its owner after every change; it saves nothing itself. Rows are
// kept per item, so a change never takes the caret out of the item being typed in.
class ChecklistEditor final : public QScrollArea
{
    Q_OBJECT

public:
    using Changed = std::function<void(const QList<ChecklistItem> &)>;

    ChecklistEditor(
        QList<ChecklistItem> items, Changed onChanged, QWidget *header, bool readOnly, QWidget *parent = nullptr);

    // Enter in the title: the caret to the end of the first unchecked item, or a new one.
    void focusFirstItem();
    void setReadOnly(bool readOnly);
    // Space at the left and right of the header and of every row.
    void setSidePadding(int left, int right);
    QList<ChecklistItem> current() const { return m_items.items(); }
    ChecklistRow *rowOf(const QString &id) const { return m_rows.value(id); }

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    // Where a row dropped at this vertical position (in the list's coordinates) goes among the
    // unchecked items, counted after its removal.
    int dropIndex(int from, int y) const;
    void onText(const QString &id, const QString &text);
    void addAfter(const std::optional<QString> &id);
    void setChecked(const QString &id, bool checked);
    void deleteItem(const QString &id);
    void showCheckedMenu();
    void deleteChecked();
    void showCap();
    // Rows for the current items, in order; rows of gone items go after this turn of the loop.
    void sync();
    void focusLater(const QString &id);
    void changed();

    ChecklistItems m_items;
    Changed m_onChanged;
    bool m_readOnly;
    bool m_showChecked = true;
    QString m_dragId;
    QHash<QString, ChecklistRow *> m_rows;
    QVBoxLayout *m_unchecked;
    QWidget *m_addRow;
    QWidget *m_checkedHeader;
    QLabel *m_checkedLabel;
    QWidget *m_checkedMenu;
    QVBoxLayout *m_checked;
};
