#pragma once

#include <QProcess>
#include <QString>

// A private X server (Xvfb) for tests of real windows; optionally with a window manager, which
// maintains the active window the way a desktop does.
class XvfbServer final
{
public:
    explicit XvfbServer(bool withWindowManager = false);
    ~XvfbServer();
    XvfbServer(const XvfbServer &) = delete;
    XvfbServer &operator=(const XvfbServer &) = delete;

    bool isRunning() const { return !m_display.isEmpty(); }
    QString display() const { return m_display; } // ":N"

private:
    void waitForWindowManager();

    QProcess m_server;
    QProcess m_windowManager;
    QString m_display;
};
