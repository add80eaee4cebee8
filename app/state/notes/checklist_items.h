#pragma once

#include "models/notes/checklist_item.h"

#include <optional>
#include <QList>

// The items of a checklist in display order, unchecked first, and every change the checklist
// editor makes to them. Ids that are gone make a change do nothing (a stale callback). Every id is
// unique within the list: the editor keeps one row per id.
class ChecklistItems
{
public:
    static constexpr int maxItems = 500;
    static constexpr int maxTextLength = 5000; // UTF-16 code units

    explicit ChecklistItems(QList<ChecklistItem> items = {});

    const QList<ChecklistItem> &items() const { return m_items; }
    int size() const { return int(m_items.size()); }
    int uncheckedCount() const;
    int checkedCount() const { return size() - uncheckedCount(); }
    int indexOf(const QString &id) const;
    bool atCap() const { return size() >= maxItems; }

    void setText(const QString &id, const QString &text);
    // A new empty item after the given unchecked one, else after the last unchecked item; none
    // at the cap.
    std::optional<QString> insertAfter(const std::optional<QString> &id);

    struct Split
    {
        std::optional<QString> focusId; // the item that takes the caret
        bool capped = false; // some lines were left out at the cap
    };
    // Turns line breaks in an item's new text into items after it; without a break, only the text.
    Split applyText(const QString &id, const QString &text);

    void setChecked(const QString &id, bool checked, qint64 nowMs);
    void reorderUnchecked(int from, int to);
    // The index the item had, or none.
    std::optional<int> remove(const QString &id);
    void uncheckAll();
    QList<ChecklistItem> takeChecked();
    // Appends as many as fit under the cap, first ones first.
    void restore(const QList<ChecklistItem> &items);

    // Cut to at most the length without splitting a surrogate pair.
    static QString cut(const QString &text, int maxLength);

private:
    // The item, with a fresh id when the list already holds its id.
    ChecklistItem withFreeId(ChecklistItem item) const;
    int insertionPointAfter(const std::optional<QString> &id) const;

    QList<ChecklistItem> m_items;
};
