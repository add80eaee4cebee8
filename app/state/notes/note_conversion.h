#pragma once

#include "models/notes/checklist_item.h"

#include <optional>
#include <QList>
#include <QString>

// Turning a text note into a checklist and back, by the same rules in every editor.
namespace NoteConversion {

// One item per non-blank line; "[x] ", "[ ]" and "- ", "* ", "• " marks are read. Unchecked
// items first. None when there are more lines than a checklist holds.
std::optional<QList<ChecklistItem>> toChecklist(const QString &body, qint64 nowMs);
// The non-blank item texts, one a line, then a blank line and the earlier body when there is one.
QString toText(const QList<ChecklistItem> &items, const QString &body);

} // namespace NoteConversion
