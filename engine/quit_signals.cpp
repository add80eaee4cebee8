/*
 * Carries a signal from the handler to the event loop through a socket pair held at file scope,
 * because a static handler has no object to reach; only one instance may therefore exist at a
 * time.
 */
#include "quit_signals.h"

#include "debug_log.h"

#include <csignal>
#include <QCoreApplication>
#include <QSocketNotifier>
#include <sys/socket.h>
#include <unistd.h>

namespace {

int pipeFds[2] = {-1, -1};
constexpr int quitSignals[] = {SIGTERM, SIGINT, SIGHUP};

} // namespace

QuitSignals::QuitSignals(QObject *parent)
    : QObject(parent)
{
    if (::socketpair(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC, 0, pipeFds) != 0) {
        debugLog(QStringLiteral("Quit signals unavailable: socketpair failed"));
        return;
    }
    m_notifier = new QSocketNotifier(pipeFds[1], QSocketNotifier::Read, this);
    connect(m_notifier, &QSocketNotifier::activated, this, &QuitSignals::onReadable);

    // Handlers go in last, so that a signal finds an open descriptor; when socketpair fails, none
    // are installed.
    struct sigaction action = {};
    action.sa_handler = &QuitSignals::handle;
    sigemptyset(&action.sa_mask);
    action.sa_flags = SA_RESTART;
    for (int sig : quitSignals)
        ::sigaction(sig, &action, nullptr);
}

QuitSignals::~QuitSignals()
{
    // Restored before the descriptors close, so that a later signal does not write to a closed
    // one.
    for (int sig : quitSignals)
        ::signal(sig, SIG_DFL);
    ::close(pipeFds[0]);
    ::close(pipeFds[1]);
    pipeFds[0] = pipeFds[1] = -1;
}

void QuitSignals::handle(int signal)
{
    const char byte = char(signal);
    [[maybe_unused]] const auto written = ::write(pipeFds[0], &byte, 1);
}

void QuitSignals::onReadable()
{
    char byte = 0;
    [[maybe_unused]] const auto n = ::read(pipeFds[1], &byte, 1);
    QCoreApplication::quit();
}
