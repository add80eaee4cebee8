#pragma once

#include "json.h"
#include "models/notes/checklist_item.h"
#include "models/notes/note_kind.h"
#include "models/notes/note_origin.h"
#include "models/notes/note_session_link.h"

#include <optional>
#include <QList>
#include <QString>

// A free-text note or a checklist. A value: change a copy.
struct Note
{
    QString id;
    QString title;
    QString body; // also kept for a checklist
    NoteKind kind = NoteKind::text;
    QList<ChecklistItem> items;
    std::optional<QString> folderId; // none = top level
    bool pinned = false;
    QString colorKey = QStringLiteral("default"); // stored and read unchanged
    bool archived = false;
    std::optional<qint64> trashedAt;
    std::optional<QString> trashedWithFolderId;
    qint64 createdAt = 0;
    qint64 updatedAt = 0;
    NoteOrigin origin = NoteOrigin::manual;
    std::optional<NoteSessionLink> session;
    std::optional<QString> sourceApp;

    // Throws NotesReadError on a missing or non-text id or a wrongly typed value.
    static Note fromJson(const Json &object);
    Json toJson() const;

    // Same title, body, kind, folder, pin, colour, archive flag, trash time and items.
    bool sameContentAs(const Note &other) const;
    bool isEmpty() const;
    QString preview() const;
    QString plainText() const; // the form used when a note is shared
    QString searchText() const; // lower-cased fields joined with line breaks
    int wordCount() const;
    // Runs of characters that are not white space.
    static int countWords(QStringView text);

    bool operator==(const Note &) const = default;
};
