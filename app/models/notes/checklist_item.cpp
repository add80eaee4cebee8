/*
 * Creates checklist items and converts them to and from JSON. New items and stored ones without an
 * identifier draw it from the same source.
 */
#include "models/notes/checklist_item.h"

#include "models/notes/notes_ids.h"
#include "models/notes/notes_json.h"

ChecklistItem ChecklistItem::create(const QString &text)
{
    return ChecklistItem{NotesIds::next(QStringLiteral("item")), text, false, std::nullopt};
}

ChecklistItem ChecklistItem::fromJson(const Json &object)
{
    notes_json::requireObject(object, "checklist item");
    ChecklistItem item;
    const auto id = notes_json::optText(object, "id");
    // The identifier made here is not stored until the item is written back, so reading the same
    // record again can give another one.
    item.id = id ? *id : NotesIds::next(QStringLiteral("item"));
    item.text = notes_json::text(object, "text");
    item.checked = notes_json::boolean(object, "checked");
    // Read independently of the tick; an unticked item may still carry a time.
    item.checkedAt = notes_json::optInteger(object, "checkedAt");
    return item;
}

Json ChecklistItem::toJson() const
{
    Json object = {{"id", json::str(id)}, {"text", json::str(text)}, {"checked", checked}};
    notes_json::putOpt(object, "checkedAt", checkedAt);
    return object;
}
