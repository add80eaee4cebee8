#pragma once

#include "desktop/tray_command.h"

#include <optional>
#include <QCoro/QCoroTask>
#include <QObject>
#include <QSizeF>
#include <QString>

struct MethodCall;
class MethodReply;

// The application's side of "com.kestrova.app/desktop_ui": notifications, the tray status line,
// mini mode and its drag, and the host's tray commands. No operation throws to its caller.
class DesktopWindow final : public QObject
{
    Q_OBJECT
    Q_DISABLE_COPY_MOVE(DesktopWindow)

public:
    static inline const QString channelName = QStringLiteral("com.kestrova.app/desktop_ui");
    static constexpr QSizeF defaultMiniSize{380, 88};

    static DesktopWindow &instance();
    // Test hook: forgets the handler, the mini-mode flag and what was last sent.
    static void resetForTests();

    // Installs the handler for the host's calls, once.
    void start();
    QCoro::Task<void> notify(QString title, QString body);
    QCoro::Task<void> setMini(bool enabled, QSizeF size = defaultMiniSize);
    QCoro::Task<void> startDrag();
    // The full window comes back before the command reaches the shell.
    QCoro::Task<void> requestParkThought();
    // Sends only a change of either value; a failed send still counts as sent.
    QCoro::Task<void> setTrayStatus(QString status, bool session);

    bool miniMode() const { return m_miniMode; }

Q_SIGNALS:
    void miniModeChanged(bool miniMode);
    // Delivered only to the receivers connected when the command arrives.
    void trayCommand(TrayCommand command);

private:
    DesktopWindow() = default;

    void handle(const MethodCall &call, const MethodReply &reply);
    void setMiniMode(bool miniMode);
    void emitLater(TrayCommand command);

    bool m_started = false;
    bool m_miniMode = false;
    std::optional<QString> m_lastStatus;
    std::optional<bool> m_lastSession;
};
