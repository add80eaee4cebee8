#pragma once

#include "models/notes/note.h"

#include <exception>
#include <functional>
#include <optional>
#include <QCoro/QCoroTask>
#include <QStringList>

class NoteDraftController;
class NotesService;
struct MenuItem;

// The rows of both editors' "More options" menus; the desktop shows copy, archive and trash only.
enum class NoteMenuAction { color, share, copy, convert, archive, trash };

// The menus' object names for the rows that take the note away, one set per form.
struct NoteMenuKeys
{
    QString copy;
    QString archive;
    QString trash;
};

// An operation that takes the note away from its editor, and the one that brings it back.
struct NoteMove
{
    std::function<QCoro::Task<void>(QStringList)> action;
    std::function<QCoro::Task<void>(QStringList)> undo;
};

// Where moving the note away ended; failure is set when the move itself failed.
struct NoteMoveResult
{
    enum Outcome {
        dropped, // a new note never filled in: the editor just closes
        gone, // the editor went away while its note was saved: nothing was moved
        notSaved, // the note could not be saved: nothing was moved, the editor stays
        moved, // the editor has given up its note and the move has ended
    };
    Outcome outcome;
    std::exception_ptr failure;
};

// The steps the desktop note editor and the note editor screen share for the actions of their
// bars and menus. Each editor keeps its own surroundings: where its messages go, how it closes,
// and its form's wording.
class NoteEditorActions final
{
public:
    NoteEditorActions() = delete;

    // Why an archive or trash step left the note where it was.
    static QString notSavedText();

    // "Make a copy", "Archive" or "Unarchive", and the trash row under its form's label.
    static QList<MenuItem> leavingRows(bool archived, const QString &trashLabel, const NoteMenuKeys &keys);

    static NoteMove archiving(NotesService *notes);
    static NoteMove trashing(NotesService *notes);

    // Pinning also takes the note out of the archive; unpinning keeps the archive mark.
    static void setPinned(Note &note, bool pinned);

    // A new note never filled in is dropped at once. Otherwise what is pending is saved first; a
    // note the store still does not have is not moved. Then giveUp ends the editor's hold on the
    // note and the move runs; its failure goes to the debug log after logPrefix.
    static QCoro::Task<NoteMoveResult> moveAway(QObject *editor, NotesService &notes, NoteDraftController &draft,
        QString id, bool empty, std::function<void()> giveUp, std::function<QCoro::Task<void>(QStringList)> action,
        QString logPrefix);

    // Saves what is pending, then asks the store for a copy of the note; none when the copy
    // failed or the editor went away meanwhile.
    static QCoro::Task<std::optional<Note>> duplicate(
        QObject *editor, NotesService &notes, NoteDraftController &draft, QString id);

    // The items a text note's body turns into, or one empty item for a body without lines;
    // none, with the refusal said, over the checklist's item or item length limit.
    static std::optional<QList<ChecklistItem>> checklistFrom(
        const QString &body, const std::function<void(const QString &)> &say);
    // The text a checklist turns into; none, with the refusal said, over the body's limit.
    static std::optional<QString> textFrom(
        const QList<ChecklistItem> &items, const QString &body, const std::function<void(const QString &)> &say);
};
