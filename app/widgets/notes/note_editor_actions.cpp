/*
 * Carries out the shared steps behind an editor's copy, archive, trash, pin and convert actions,
 * without knowing which editor calls. The two coroutines, moveAway and duplicate, flush the draft
 * before they touch the stored note, so the store works on what was typed last. Each wait may
 * outlast the editor, so they watch it through a QPointer and stop early when it is gone. The
 * NoteMove pairs supply the kind of action moveAway takes, and the conversions report a refusal
 * through the caller's say callback.
 */
#include "widgets/notes/note_editor_actions.h"

#include "clock.h"
#include "debug_log.h"
#include "error_text.h"
#include "navigation/popup_menu.h"
#include "services/notes/notes_service.h"
#include "state/notes/note_conversion.h"
#include "state/notes/note_draft_controller.h"

#include <QPointer>

QString NoteEditorActions::notSavedText()
{
    return QStringLiteral("This note could not be saved, so it was not moved.");
}

QList<MenuItem> NoteEditorActions::leavingRows(bool archived, const QString &trashLabel, const NoteMenuKeys &keys)
{
    return {
        {NoteMenuAction::copy, QStringLiteral("Make a copy"), char16_t(0xe14d), true, false, false, keys.copy},
        {NoteMenuAction::archive, archived ? QStringLiteral("Unarchive") : QStringLiteral("Archive"),
            char16_t(archived ? 0xe169 : 0xe149), true, false, false, keys.archive},
        {NoteMenuAction::trash, trashLabel, char16_t(0xe872), true, true, false, keys.trash},
    };
}

NoteMove NoteEditorActions::archiving(NotesService *notes)
{
    // Both lambdas keep the raw service pointer, so the service must outlive the returned pair,
    // including a later undo.
    return {[notes](QStringList ids) { return notes->setArchived(ids, true); },
        [notes](QStringList ids) { return notes->setArchived(ids, false); }};
}

NoteMove NoteEditorActions::trashing(NotesService *notes)
{
    return {[notes](QStringList ids) { return notes->trash(ids); },
        [notes](QStringList ids) { return notes->restore(ids); }};
}

void NoteEditorActions::setPinned(Note &note, bool pinned)
{
    note.pinned = pinned;
    if (pinned)
        note.archived = false;
}

QCoro::Task<NoteMoveResult> NoteEditorActions::moveAway(QObject *editor, NotesService &notes,
    NoteDraftController &draft, QString id, bool empty, std::function<void()> giveUp,
    std::function<QCoro::Task<void>(QStringList)> action, QString logPrefix)
{
    // Only the editor is tracked here; notes is a plain reference used after the wait and must
    // outlive it. The id, callbacks and prefix are held by value, so they last as long as the
    // coroutine.
    const QPointer<QObject> alive(editor);
    // Both conditions matter: an emptied note that is already stored still goes through the move
    // below.
    if (!notes.noteById(id) && empty) {
        giveUp();
        co_return NoteMoveResult{NoteMoveResult::dropped, {}};
    }
    auto flushing = draft.flush();
    co_await std::move(flushing);
    if (!alive)
        co_return NoteMoveResult{NoteMoveResult::gone, {}};
    // Looked up again because the flush may have been what first stored the note; if it is still
    // absent, giveUp has not run and the editor keeps its text.
    if (!notes.noteById(id))
        co_return NoteMoveResult{NoteMoveResult::notSaved, {}};
    giveUp();
    // A failed action still ends as moved, because the editor has already let go; callers must
    // check failure as well as the outcome.
    std::exception_ptr failure;
    try {
        auto acting = action({id});
        co_await std::move(acting);
    } catch (...) {
        failure = std::current_exception();
    }
    if (failure)
        debugLog(logPrefix + errorText(failure));
    co_return NoteMoveResult{NoteMoveResult::moved, failure};
}

QCoro::Task<std::optional<Note>> NoteEditorActions::duplicate(
    QObject *editor, NotesService &notes, NoteDraftController &draft, QString id)
{
    const QPointer<QObject> alive(editor);
    auto flushing = draft.flush();
    co_await std::move(flushing);
    if (!alive)
        co_return std::nullopt;
    std::optional<Note> copy;
    try {
        auto duplicating = notes.duplicate(id);
        copy = co_await std::move(duplicating);
    } catch (...) {
        copy.reset();
    }
    // The editor can also go away during the copying, so it is checked a second time.
    if (!alive)
        co_return std::nullopt;
    co_return copy;
}

std::optional<QList<ChecklistItem>> NoteEditorActions::checklistFrom(
    const QString &body, const std::function<void(const QString &)> &say)
{
    const std::variant<QList<ChecklistItem>, NoteConversion::Refusal> converted
        = NoteConversion::toChecklist(body, Clock::nowMs());
    if (const auto *refusal = std::get_if<NoteConversion::Refusal>(&converted)) {
        say(*refusal == NoteConversion::Refusal::tooManyLines
                ? QStringLiteral("This note has too many lines for a checklist (up to 500).")
                : QStringLiteral("This note has a line too long for a checklist (up to 5,000 characters)."));
        return std::nullopt;
    }
    const auto &items = std::get<QList<ChecklistItem>>(converted);
    // An empty result still yields one blank item, so the caller never gets an empty list.
    return items.isEmpty() ? QList<ChecklistItem>{ChecklistItem::create()} : items;
}

std::optional<QString> NoteEditorActions::textFrom(
    const QList<ChecklistItem> &items, const QString &body, const std::function<void(const QString &)> &say)
{
    QString text = NoteConversion::toText(items, body);
    // The limit is inclusive and counts UTF-16 units, as QString::size does.
    if (text.size() > NotesService::maxBodyLength) {
        say(QStringLiteral("This checklist is too long to turn into a text note."));
        return std::nullopt;
    }
    return text;
}
