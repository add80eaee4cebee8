#pragma once

#include "models/notes/checklist_item.h"

#include <QList>
#include <QString>
#include <variant>

// Turning a text note into a checklist and back, by the same rules in every editor.
namespace NoteConversion {

// Why a body stays text: a conversion keeps every character or does not happen.
enum class Refusal { tooManyLines, lineTooLong };

// One item per non-blank line; "[x] ", "[ ]" and "- ", "* ", "• " marks are read. Unchecked
// items first. Refused when there are more lines than a checklist holds, or a line longer than
// an item holds.
std::variant<QList<ChecklistItem>, Refusal> toChecklist(const QString &body, qint64 nowMs);
// The non-blank item texts, one a line, then a blank line and the earlier body when there is one.
QString toText(const QList<ChecklistItem> &items, const QString &body);

} // namespace NoteConversion
