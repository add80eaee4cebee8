/*
 * Converts notes to and from JSON and derives the texts and counts that are made from their
 * content. Reading is strict about the identifier and the shape of the item list, and fills most
 * other gaps with defaults. The derived values are computed anew on each call, so there is nothing
 * to refresh after a note changes. Checklist rows and body are both kept whatever the kind, but
 * preview and plainText choose by kind what they show.
 */
#include "models/notes/note.h"

#include "clock.h"
#include "models/notes/notes_json.h"
#include "models/notes/notes_read_error.h"

namespace {

constexpr qsizetype previewLength = 240;
constexpr int previewItems = 6;

QString trimmedEnd(const QString &text)
{
    qsizetype end = text.size();
    while (end > 0 && text.at(end - 1).isSpace())
        --end;
    return text.left(end);
}

} // namespace

int Note::countWords(QStringView text)
{
    int words = 0;
    bool inWord = false;
    // Counts the starts of words, so runs of blanks and blanks at either end add nothing: " two
    // words" gives 2.
    for (const QChar c : text) {
        const bool space = c.isSpace();
        if (!space && !inWord)
            ++words;
        inWord = !space;
    }
    return words;
}

Note Note::fromJson(const Json &object)
{
    notes_json::requireObject(object, "note");
    Note note;
    note.id = notes_json::requiredText(object, "id");
    note.title = notes_json::text(object, "title");
    note.body = notes_json::text(object, "body");
    note.kind = noteKindNames.fromJson(json::member(object, "kind"), NoteKind::text);
    // A missing or null list means no items. Any other value that is not a list rejects the whole
    // note, while a list element that is not an object is just skipped.
    if (const Json *items = json::member(object, "items"); items && !items->is_null()) {
        if (!items->is_array())
            throw NotesReadError("\"items\" is not a list");
        for (const Json &element : *items) {
            if (element.is_object())
                note.items.append(ChecklistItem::fromJson(element));
        }
    }
    note.folderId = notes_json::optText(object, "folderId");
    note.pinned = notes_json::boolean(object, "pinned");
    note.colorKey = notes_json::text(object, "colorKey", QStringLiteral("default"));
    note.archived = notes_json::boolean(object, "archived");
    note.trashedAt = notes_json::optInteger(object, "trashedAt");
    note.trashedWithFolderId = notes_json::optText(object, "trashedWithFolderId");
    note.createdAt = notes_json::integer(object, "createdAt", Clock::nowMs());
    // Falls back to the creation time read on the line above, so the order of these two matters.
    note.updatedAt = notes_json::integer(object, "updatedAt", note.createdAt);
    note.origin = noteOriginNames.fromJson(json::member(object, "origin"), NoteOrigin::manual);
    note.session = NoteSessionLink::fromJsonOrNull(json::member(object, "session"));
    note.sourceApp = notes_json::optText(object, "sourceApp");
    return note;
}

Json Note::toJson() const
{
    // "v" is written as a constant; fromJson does not look at it.
    Json object = {{"v", 1}, {"id", json::str(id)}, {"title", json::str(title)}, {"body", json::str(body)},
        {"kind", noteKindNames.toJson(kind)}};
    // An empty list is left out, which reads back as an empty list.
    if (!items.isEmpty()) {
        Json list = Json::array();
        for (const ChecklistItem &item : items)
            list.push_back(item.toJson());
        object["items"] = std::move(list);
    }
    notes_json::putOpt(object, "folderId", folderId);
    object["pinned"] = pinned;
    object["colorKey"] = json::str(colorKey);
    object["archived"] = archived;
    notes_json::putOpt(object, "trashedAt", trashedAt);
    notes_json::putOpt(object, "trashedWithFolderId", trashedWithFolderId);
    object["createdAt"] = createdAt;
    object["updatedAt"] = updatedAt;
    object["origin"] = noteOriginNames.toJson(origin);
    if (session)
        object["session"] = session->toJson();
    notes_json::putOpt(object, "sourceApp", sourceApp);
    return object;
}

bool Note::sameContentAs(const Note &other) const
{
    // Identifier, creation and update times, origin, session, source app and trashedWithFolderId
    // are left out, so a difference in those alone does not count. Items are compared with all
    // their fields, their identifiers and tick times included.
    return title == other.title && body == other.body && kind == other.kind && folderId == other.folderId
        && pinned == other.pinned && colorKey == other.colorKey && archived == other.archived
        && trashedAt == other.trashedAt && items == other.items;
}

bool Note::isEmpty() const
{
    if (!title.trimmed().isEmpty() || !body.trimmed().isEmpty())
        return false;
    // Checked for either kind, so a text note that still holds filled checklist rows is not empty.
    for (const ChecklistItem &item : items) {
        if (!item.text.trimmed().isEmpty())
            return false;
    }
    return true;
}

QString Note::preview() const
{
    if (kind == NoteKind::checklist) {
        QStringList lines;
        for (const ChecklistItem &item : items) {
            const QString text = item.text.trimmed();
            if (text.isEmpty())
                continue;
            lines.append((item.checked ? QStringLiteral("☑ ") : QStringLiteral("☐ ")) + text);
            // Counts the lines taken, not the items seen, so blank items do not use up the six
            // places.
            if (lines.size() == previewItems)
                break;
        }
        return lines.join(u'\n');
    }
    const QString text = body.trimmed();
    // The limit counts UTF-16 units, and the ellipsis comes on top of the 240.
    if (text.size() > previewLength)
        return text.left(previewLength) + QStringLiteral("…");
    return text;
}

QString Note::plainText() const
{
    QString out;
    const QString heading = title.trimmed();
    if (!heading.isEmpty())
        out += heading + u'\n';
    const QString trimmedBody = body.trimmed();
    if (kind == NoteKind::checklist) {
        // A blank line sets the title apart from the rows. A ticked "milk" under the title "Shop"
        // gives "Shop", a blank line and "[x] milk".
        if (!heading.isEmpty())
            out += u'\n';
        for (const ChecklistItem &item : items) {
            const QString text = item.text.trimmed();
            if (!text.isEmpty())
                out += (item.checked ? QStringLiteral("[x] ") : QStringLiteral("[ ] ")) + text + u'\n';
        }
        if (!trimmedBody.isEmpty())
            out += u'\n' + trimmedBody + u'\n';
    } else if (!trimmedBody.isEmpty()) {
        if (!heading.isEmpty())
            out += u'\n';
        // The trimmed copy only tells whether there is any text; the body itself is used so that
        // the indent of its first line survives.
        out += trimmedEnd(body);
    }
    return trimmedEnd(out);
}

// Built in one buffer and lowered in place: the loader prepares it for every note of a vault.
QString Note::searchText() const
{
    const QString *topic = session && session->topic ? &*session->topic : nullptr;
    // The 3 stands for the line breaks after the title, before the source app and before the
    // topic; each item adds one more. Keep this sum in step with the appends below, or the buffer
    // may have to grow.
    qsizetype length
        = title.size() + body.size() + 3 + (sourceApp ? sourceApp->size() : 0) + (topic ? topic->size() : 0);
    for (const ChecklistItem &item : items)
        length += item.text.size() + 1;
    QString text;
    text.reserve(length);
    text.append(title).append(u'\n').append(body);
    for (const ChecklistItem &item : items)
        text.append(u'\n').append(item.text);
    // The breaks are written even when source app or topic is absent. They also keep a search from
    // matching across the end of one field and the start of the next.
    text.append(u'\n');
    if (sourceApp)
        text.append(*sourceApp);
    text.append(u'\n');
    if (topic)
        text.append(*topic);
    // Most notes are plain ASCII, lowered here in place; any other text takes the full case mapping,
    // which leaves a lowered ASCII start as it is.
    for (QChar &c : text) {
        // Returns from inside the loop, as toLower handles the whole text at once, including the
        // part not yet visited.
        if (c.unicode() >= 0x80)
            return std::move(text).toLower();
        if (c >= u'A' && c <= u'Z')
            c = QChar(c.unicode() + (u'a' - u'A'));
    }
    return text;
}

int Note::wordCount() const
{
    // Each field is counted by itself, so the last word of one never merges with the first of the
    // next. Items count for text notes too.
    int words = countWords(title) + countWords(body);
    for (const ChecklistItem &item : items)
        words += countWords(item.text);
    return words;
}
