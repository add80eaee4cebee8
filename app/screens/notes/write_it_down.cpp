/*
 * Opens the quick note sheet for two situations by filling its options from the controller's
 * current session. Each coroutine finishes when the sheet closes and drops the note it returns.
 */
#include "screens/notes/write_it_down.h"

#include "screens/notes/quick_note_sheet.h"
#include "state/vorez_controller.h"

QCoro::Task<void> writeItDownInstead(QWidget *context, VorezController &controller, QString program)
{
    QuickNoteOptions options;
    options.hint = QStringLiteral("Park the thought and get back to vorez.");
    options.origin = NoteOrigin::distraction;
    // Only presence is checked here, so a session that is not effectively active is still linked.
    if (const std::optional<VorezSession> &session = controller.activeSession())
        options.session = NoteSessionLink::fromSession(*session);
    options.sourceApp = program;
    options.title = QStringLiteral("Instead of ") + program;
    auto writing = QuickNoteSheet::show(context, controller.notes(), std::move(options));
    co_await std::move(writing);
}

QCoro::Task<void> parkThoughtInQuickNote(QWidget *context, VorezController &controller)
{
    QuickNoteOptions options;
    const std::optional<VorezSession> &session = controller.activeSession();
    // Presence is tested before the session is dereferenced. Without an effectively active one,
    // the origin stays manual and no session is linked.
    if (session && session->isEffectivelyActive()) {
        options.hint = QStringLiteral("What came up? Write it down and get back to vorez.");
        options.origin = NoteOrigin::sessionCapture;
        options.session = NoteSessionLink::fromSession(*session);
    } else {
        options.hint = QStringLiteral("Write it down and get back to it later.");
    }
    auto writing = QuickNoteSheet::show(context, controller.notes(), std::move(options));
    co_await std::move(writing);
}
