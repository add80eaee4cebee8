/*
 * Turns the lines of a note body into checklist items, and item texts back into a body. Towards a
 * checklist, the lines are trimmed and blank ones dropped, their number is checked before an item
 * is made, and each line loses at most one leading mark. Neither function keeps anything between
 * calls except the compiled patterns.
 */
#include "state/notes/note_conversion.h"

#include "state/notes/checklist_items.h"

#include <QRegularExpression>
#include <QStringList>

namespace NoteConversion {

std::variant<QList<ChecklistItem>, Refusal> toChecklist(const QString &body, qint64 nowMs)
{
    static const QRegularExpression lineBreaks(QStringLiteral("\r\n|\n|\r"));
    static const QRegularExpression checkMark(QStringLiteral("^\\[([ xX])\\]\\s*"));
    // Needs white space after the sign, so "-5 degrees" keeps its minus.
    static const QRegularExpression bullet(QStringLiteral("^[-*•]\\s+"));
    QStringList lines;
    for (const QString &line : body.split(lineBreaks)) {
        if (!line.trimmed().isEmpty())
            lines.append(line.trimmed());
    }
    if (lines.size() > ChecklistItems::maxItems)
        return Refusal::tooManyLines;
    QList<ChecklistItem> unchecked;
    QList<ChecklistItem> checked;
    for (const QString &line : lines) {
        ChecklistItem item = ChecklistItem::create();
        if (const QRegularExpressionMatch mark = checkMark.match(line); mark.hasMatch()) {
            item.text = line.mid(mark.capturedLength());
            item.checked = mark.captured(1).compare(QStringLiteral("x"), Qt::CaseInsensitive) == 0;
            if (item.checked)
                item.checkedAt = nowMs;
        } else if (const QRegularExpressionMatch dash = bullet.match(line); dash.hasMatch()) {
            item.text = line.mid(dash.capturedLength());
        } else {
            item.text = line;
        }
        // Measured after the mark is taken off. One text over the limit refuses the whole body,
        // and the items made so far are dropped.
        if (item.text.size() > ChecklistItems::maxTextLength)
            return Refusal::lineTooLong;
        (item.checked ? checked : unchecked).append(item);
    }
    return unchecked + checked;
}

QString toText(const QList<ChecklistItem> &items, const QString &body)
{
    QStringList lines;
    for (const ChecklistItem &item : items) {
        if (!item.text.trimmed().isEmpty())
            lines.append(item.text.trimmed());
    }
    const QString text = lines.join(QLatin1Char('\n'));
    const QString kept = body.trimmed();
    if (kept.isEmpty())
        return text;
    // Reached only with a kept body; the blank line sets it apart from the items.
    return text.isEmpty() ? kept : text + QStringLiteral("\n\n") + kept;
}

} // namespace NoteConversion
