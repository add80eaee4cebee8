#pragma once

#include "json.h"

#include <optional>
#include <QString>

// One line of a checklist.
struct ChecklistItem
{
    QString id;
    QString text;
    bool checked = false;
    std::optional<qint64> checkedAt;

    // A new unticked item with a fresh "item" identifier.
    static ChecklistItem create(const QString &text = {});
    // Throws NotesReadError on a wrongly typed value.
    static ChecklistItem fromJson(const Json &object);
    Json toJson() const;

    bool operator==(const ChecklistItem &) const = default;
};
