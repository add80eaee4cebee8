#include "screens/notes/write_it_down.h"

#include "screens/notes/quick_note_sheet.h"
#include "state/vorez_controller.h"

QCoro::Task<void> writeItDownInstead(QWidget *context, VorezController &controller, QString program)
{
    QuickNoteOptions options;
    options.hint = QStringLiteral("Park the thought and get back to vorez.");
    options.origin = NoteOrigin::distraction;
    if (const std::optional<VorezSession> &session = controller.activeSession())
        options.session = NoteSessionLink::fromSession(*session);
    options.sourceApp = program;
    options.title = QStringLiteral("Instead of ") + program;
    auto writing = QuickNoteSheet::show(context, controller.notes(), std::move(options));
    co_await std::move(writing);
}
