#pragma once

#include "navigation/snack_bar.h"

#include <exception>
#include <functional>
#include <QCoro/QCoroTask>
#include <QString>

class QWidget;

// The message bars of the notes screens, and the one wording of a failed notes operation.
class NotesFeedback final
{
public:
    NotesFeedback() = delete;

    // Replaces the bar on show with the message: 3 seconds, or 5 with "Undo" running onUndo.
    // The host is the navigator or any widget under it; none shows nothing.
    static void show(QWidget *host, const QString &message, std::function<void()> onUndo = {});
    // Replaces the bar on show with this one; onAction runs when its action is pressed.
    static void showBar(QWidget *host, SnackBar bar, std::function<void()> onAction = {});
    // Lets an operation already started run to its end; a failure shows messageFor's text, on the
    // host's navigator even when the host has closed by then. The failure arrives on a later turn
    // of the loop, so a caller's own confirmation shown right after this call never covers it.
    static void run(QWidget *host, QCoro::Task<void> operation);
    static QString messageFor(const std::exception_ptr &error);
};
