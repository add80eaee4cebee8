/*
 * Shows messages in the navigator's snack bar and turns failed operations into texts for the user.
 * show() builds a bar and showBar() hands it to a coroutine that replaces the current one and
 * waits for it to close. run() watches an operation in the same way, and a failure goes through
 * messageFor() and back into show(). Neither coroutine is awaited, so callers go on at once, and
 * both hold the navigator instead of the host, which may close first.
 */
#include "widgets/notes/notes_feedback.h"

#include "debug_log.h"
#include "navigation/navigator.h"
#include "services/notes/notes_argument_error.h"
#include "services/notes/notes_file_error.h"
#include "services/notes/notes_file_system.h"
#include "services/notes/notes_state_error.h"
#include "services/notes/notes_storage_full_exception.h"

#include <QPointer>
#include <QTimer>
#include <QWidget>

namespace {

// The navigator that shows the host's bars; a message that outlives its screen is given the
// navigator itself.
Navigator *navigatorOf(QWidget *host)
{
    if (auto *navigator = qobject_cast<Navigator *>(host))
        return navigator;
    return host ? Navigator::of(host) : nullptr;
}

// The arguments are taken by value so that the bar and the callback live in the coroutine until
// the bar closes.
QCoro::Task<void> showNotesBar(QPointer<Navigator> navigator, SnackBar bar, std::function<void()> onAction)
{
    if (!navigator)
        co_return;
    navigator->hideCurrentSnackBar();
    auto shown = navigator->showSnackBar(std::move(bar));
    const SnackBarClosedReason reason = co_await std::move(shown);
    // A bar that closes for another reason, such as running out of time, drops the callback
    // without running it.
    if (reason == SnackBarClosedReason::action && onAction)
        onAction();
}

QCoro::Task<void> watchNotesOperation(QPointer<Navigator> navigator, QCoro::Task<void> operation)
{
    try {
        // A failure of the operation is rethrown by this await, so it has to stand inside the try.
        co_await std::move(operation);
    } catch (...) {
        // Worked out inside the handler, where std::current_exception() still refers to the
        // failure.
        const QString message = NotesFeedback::messageFor(std::current_exception());
        QTimer::singleShot(0, [navigator, message] { NotesFeedback::show(navigator, message); });
    }
}

} // namespace

void NotesFeedback::show(QWidget *host, const QString &message, std::function<void()> onUndo)
{
    // Read before the callback is moved from, since the order in which a call's arguments are set
    // up is not fixed.
    const bool undoable = bool(onUndo);
    showBar(host, SnackBar{message, QColor(), undoable ? 5000 : 3000, undoable ? QStringLiteral("Undo") : QString()},
        std::move(onUndo));
}

void NotesFeedback::showBar(QWidget *host, SnackBar bar, std::function<void()> onAction)
{
    showNotesBar(navigatorOf(host), std::move(bar), std::move(onAction));
}

void NotesFeedback::run(QWidget *host, QCoro::Task<void> operation)
{
    // Taken now: the failure may come after the screen that started the operation has closed,
    // and it must still reach the user over whatever is shown by then.
    watchNotesOperation(navigatorOf(host), std::move(operation));
}

QString NotesFeedback::messageFor(const std::exception_ptr &error)
{
    // Rethrowing a null exception pointer is undefined, so it gets the general text first.
    if (!error)
        return QStringLiteral("Something went wrong. Try again.");
    try {
        // These two types show their own text to the user, so whatever is thrown with them must be
        // worded for display. Other failures fall through to the checks below.
        std::rethrow_exception(error);
    } catch (const std::invalid_argument &argument) {
        return QString::fromUtf8(argument.what());
    } catch (const std::out_of_range &range) {
        return QString::fromUtf8(range.what());
    } catch (...) { }
    if (NotesFileSystem::isStorageFull(error))
        return QStringLiteral("Your phone is out of space. Free some space and try again.");
    try {
        std::rethrow_exception(error);
    } catch (const NotesStateError &) {
        return QStringLiteral("Notes are still loading. Try again in a moment.");
    } catch (...) {
        return QStringLiteral("Something went wrong. Try again.");
    }
}
