/*
 * Edits the items of one checklist in memory, under a cap on their number and on the length of
 * edited text. The methods rely on unchecked items standing before checked ones: uncheckedCount
 * doubles as the index where the checked part begins, and inserting, checking and reordering keep
 * that split. Items are addressed by id, so an item that joins the list goes through withFreeId
 * first.
 */
#include "state/notes/checklist_items.h"

#include "models/notes/notes_ids.h"

#include <algorithm>
#include <QRegularExpression>

ChecklistItems::ChecklistItems(QList<ChecklistItem> items)
{
    // Ids are drawn per millisecond with a short random part, so a list made in one go (here, on
    // another device, by a paste) may repeat one; the later item takes a fresh id.
    m_items.reserve(std::min<qsizetype>(items.size(), maxItems));
    for (ChecklistItem &item : items) {
        if (atCap())
            break;
        m_items.append(withFreeId(std::move(item)));
    }
}

// Draws new ids until one is free. The item must not be in the list yet, or it would meet its own
// id and lose it.
ChecklistItem ChecklistItems::withFreeId(ChecklistItem item) const
{
    while (indexOf(item.id) >= 0)
        item.id = NotesIds::next(QStringLiteral("item"));
    return item;
}

int ChecklistItems::uncheckedCount() const
{
    return int(std::count_if(m_items.begin(), m_items.end(), [](const ChecklistItem &item) { return !item.checked; }));
}

int ChecklistItems::indexOf(const QString &id) const
{
    for (int index = 0; index < size(); ++index) {
        if (m_items[index].id == id)
            return index;
    }
    return -1;
}

void ChecklistItems::setText(const QString &id, const QString &text)
{
    const int index = indexOf(id);
    if (index >= 0)
        m_items[index].text = cut(text, maxTextLength);
}

int ChecklistItems::insertionPointAfter(const std::optional<QString> &id) const
{
    // A new item is unchecked, so it never goes among the checked ones: after a checked item it
    // goes to the end of the unchecked items, where the editor shows it.
    const int index = id ? indexOf(*id) : -1;
    if (index >= 0 && !m_items[index].checked)
        return index + 1;
    // With two unchecked items and one checked, none or the checked item gives 2, while the first
    // unchecked item gives 1 above.
    return uncheckedCount();
}

std::optional<QString> ChecklistItems::insertAfter(const std::optional<QString> &id)
{
    if (atCap())
        return std::nullopt;
    const ChecklistItem item = withFreeId(ChecklistItem::create());
    m_items.insert(insertionPointAfter(id), item);
    return item.id;
}

// Puts the first line into the item and makes a new item of each further line that is not blank,
// so "milk", a blank line and "eggs" give one changed and one new item. focusId ends as the last
// item added.
ChecklistItems::Split ChecklistItems::applyText(const QString &id, const QString &text)
{
    Split split;
    const int index = indexOf(id);
    if (index < 0)
        return split;
    // The pair comes first in the pattern; otherwise one "\r\n" would count as two breaks.
    static const QRegularExpression lineBreaks(QStringLiteral("\r\n|\n|\r"));
    const QStringList pieces = text.split(lineBreaks);
    m_items[index].text = cut(pieces.first(), maxTextLength);
    if (pieces.size() == 1)
        return split;
    QStringList rest;
    for (qsizetype piece = 1; piece < pieces.size(); ++piece) {
        const QString line = pieces[piece].trimmed();
        if (!line.isEmpty())
            rest.append(line);
    }
    // A break with nothing after it, as from Enter at the end of a line, adds one empty item.
    // insertAfter gives none only at the cap, hence capped.
    if (rest.isEmpty()) {
        split.focusId = insertAfter(id);
        split.capped = !split.focusId;
        return split;
    }
    // Each new item becomes the anchor for the next, which keeps the lines in their order.
    std::optional<QString> after = id;
    for (const QString &line : rest) {
        // Lines that no longer fit are dropped; those added before stay.
        if (atCap()) {
            split.capped = true;
            break;
        }
        const ChecklistItem item = withFreeId(ChecklistItem::create(cut(line, maxTextLength)));
        m_items.insert(insertionPointAfter(after), item);
        after = item.id;
        split.focusId = item.id;
    }
    return split;
}

void ChecklistItems::setChecked(const QString &id, bool checked, qint64 nowMs)
{
    const int index = indexOf(id);
    if (index < 0)
        return;
    // Taken out before it is placed again, so uncheckedCount below counts only the others and an
    // unchecked item lands at the end of the unchecked part. A checked one goes to the end of the
    // list.
    ChecklistItem item = m_items.takeAt(index);
    item.checked = checked;
    item.checkedAt = checked ? std::optional<qint64>(nowMs) : std::nullopt;
    if (checked)
        m_items.append(item);
    else
        m_items.insert(uncheckedCount(), item);
}

void ChecklistItems::reorderUnchecked(int from, int to)
{
    const int unchecked = uncheckedCount();
    if (from < 0 || from >= unchecked)
        return;
    ChecklistItem item = m_items.takeAt(from);
    // The target counts positions after the removal. With three unchecked items it is held to 0 to
    // 2, so 5 becomes 2 and the item stays ahead of the checked ones.
    m_items.insert(std::clamp(to, 0, unchecked - 1), item);
}

std::optional<int> ChecklistItems::remove(const QString &id)
{
    const int index = indexOf(id);
    if (index < 0)
        return std::nullopt;
    m_items.removeAt(index);
    return index;
}

void ChecklistItems::uncheckAll()
{
    for (ChecklistItem &item : m_items) {
        item.checked = false;
        item.checkedAt.reset();
    }
}

// Splits the list in one pass, keeping the order in both parts. The caller can hand the result to
// restore, which appends it again up to the cap.
QList<ChecklistItem> ChecklistItems::takeChecked()
{
    QList<ChecklistItem> taken;
    QList<ChecklistItem> kept;
    for (const ChecklistItem &item : m_items)
        (item.checked ? taken : kept).append(item);
    m_items = kept;
    return taken;
}

void ChecklistItems::restore(const QList<ChecklistItem> &items)
{
    for (const ChecklistItem &item : items) {
        if (atCap())
            return;
        // An id taken meanwhile by a new item.
        m_items.append(withFreeId(item));
    }
}

QString ChecklistItems::cut(const QString &text, int maxLength)
{
    if (text.size() <= maxLength)
        return text;
    // Lengths count UTF-16 units, and an emoji may take two. With a limit of 5 and a pair at
    // indexes 4 and 5, the text is cut to 4 units, so no half character remains.
    const bool splitsPair = maxLength > 0 && text.at(maxLength - 1).isHighSurrogate();
    return text.left(splitsPair ? maxLength - 1 : maxLength);
}
