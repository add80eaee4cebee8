#include "xvfb_server.h"

#include "x11_windows.h"

#include <fcntl.h>
#include <QProcessEnvironment>
#include <QThread>
#include <unistd.h>

XvfbServer::XvfbServer(bool withWindowManager)
{
    int fds[2];
    if (::pipe2(fds, O_CLOEXEC) != 0)
        return;
    // The server writes the display number it picked to the inherited descriptor.
    const int childFd = ::dup(fds[1]);
    m_server.setChildProcessModifier([childFd] { ::dup2(childFd, 3); });
    m_server.start(QStringLiteral("Xvfb"),
        {QStringLiteral("-displayfd"), QStringLiteral("3"), QStringLiteral("-screen"), QStringLiteral("0"),
            QStringLiteral("1280x1024x24"), QStringLiteral("-nolisten"), QStringLiteral("tcp"),
            // Without it the server resets whenever its last client leaves, as a test's own short
            // look at the windows does, and a program connecting during the reset is refused.
            QStringLiteral("-noreset")});
    ::close(childFd);
    ::close(fds[1]);
    if (!m_server.waitForStarted()) {
        ::close(fds[0]);
        return;
    }
    QByteArray number;
    char c = 0;
    while (::read(fds[0], &c, 1) == 1 && c != '\n')
        number.append(c);
    ::close(fds[0]);
    if (number.isEmpty())
        return;
    m_display = u':' + QString::fromLatin1(number);

    if (withWindowManager) {
        QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
        env.insert(QStringLiteral("DISPLAY"), m_display);
        m_windowManager.setProcessEnvironment(env);
        m_windowManager.start(QStringLiteral("openbox"), {QStringLiteral("--sm-disable")});
        m_windowManager.waitForStarted();
        waitForWindowManager();
    }
}

// Windows mapped while the manager is still starting may never be managed: wait until it has
// announced itself on the root window.
void XvfbServer::waitForWindowManager()
{
    for (int attempt = 0; attempt < 200 && !x11WindowManagerReady(m_display); ++attempt)
        QThread::msleep(50);
}

XvfbServer::~XvfbServer()
{
    for (QProcess *process : {&m_windowManager, &m_server}) {
        if (process->state() != QProcess::NotRunning) {
            process->terminate();
            if (!process->waitForFinished(5000))
                process->kill();
            process->waitForFinished(5000);
        }
    }
}
