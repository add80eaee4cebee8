#pragma once

#include <functional>
#include <optional>
#include <QObject>
#include <QPointer>

class QKeyEvent;
class QWidget;

// What a keyboard shortcut of the desktop shell asks for.
struct ShellShortcut
{
    enum class Action { selectTab, parkThought, start };

    Action action = Action::selectTab;
    int tab = 0; // for selectTab

    bool operator==(const ShellShortcut &) const = default;
};

// Ctrl with 1 to 4 (keypad too), N, or Enter (keypad too), and no other modifier; none otherwise.
std::optional<ShellShortcut> shellShortcutFor(int key, Qt::KeyboardModifiers modifiers);

// Hands the key presses of the shell's window to the shell before the focused view sees them, as
// an application event filter. Qt shows such a filter the same event again for every parent it
// propagates to, so only its first receiver (the focused view) counts, and repeats never do.
class ShellKeys final : public QObject
{
    Q_DISABLE_COPY_MOVE(ShellKeys)

public:
    // True consumes the press.
    using Handler = std::function<bool(const QKeyEvent &press)>;

    ShellKeys(QWidget *shell, Handler handler);
    ~ShellKeys() override;

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    QPointer<QWidget> m_shell;
    Handler m_handler;
};
