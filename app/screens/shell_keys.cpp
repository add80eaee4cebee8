/*
 * Turns key presses into shell actions in two separate parts: a plain mapping from key and
 * modifiers to a shortcut, and an application-wide filter that picks the one delivery of a press
 * that counts. The handler's answer is the filter's answer, so true ends the event there.
 */
#include "screens/shell_keys.h"

#include "widgets/desk/desk.h"

#include <QApplication>
#include <QKeyEvent>
#include <QWidget>

std::optional<ShellShortcut> shellShortcutFor(int key, Qt::KeyboardModifiers modifiers)
{
    if (!Desk::modOnly(modifiers))
        return std::nullopt;
    switch (key) {
    case Qt::Key_1:
    case Qt::Key_2:
    case Qt::Key_3:
    case Qt::Key_4:
        // Qt's digit key codes are consecutive, so Ctrl+3 gives tab 2.
        return ShellShortcut{ShellShortcut::Action::selectTab, key - Qt::Key_1};
    case Qt::Key_N:
        return ShellShortcut{ShellShortcut::Action::parkThought};
    case Qt::Key_Return:
    case Qt::Key_Enter: // the keypad's
        return ShellShortcut{ShellShortcut::Action::start};
    default:
        return std::nullopt;
    }
}

ShellKeys::ShellKeys(QWidget *shell, Handler handler)
    : QObject(shell)
    , m_shell(shell)
    , m_handler(std::move(handler))
{
    qApp->installEventFilter(this);
}

ShellKeys::~ShellKeys()
{
    qApp->removeEventFilter(this);
}

bool ShellKeys::eventFilter(QObject *watched, QEvent *event)
{
    if (event->type() != QEvent::KeyPress || !watched->isWidgetType() || !m_shell)
        return false;
    const auto *press = static_cast<const QKeyEvent *>(event);
    if (press->isAutoRepeat())
        return false;
    const auto *receiver = static_cast<const QWidget *>(watched);
    if (receiver->window() != m_shell->window())
        return false;
    const QWidget *focus = QApplication::focusWidget();
    // Without a focus widget the window itself is the receiver that counts.
    if (focus ? receiver != focus : !receiver->isWindow())
        return false;
    return m_handler(*press);
}
