/*
 * Answers the host's questions about windows, idle time and programs on an X11 desktop. Two
 * connections are used: one for requests and queries, the other only for watching the active
 * window, so its events stay apart. While a watch runs, readWatchEvents keeps m_lastForeground
 * current and foregroundWindow answers from it; otherwise the property is read each time. Window
 * calls check that the display is open and give an empty or false result when it is not.
 * Catalogue, icons, launching and autostart are handed to their own classes.
 */
#include "x11_platform.h"

#include "app_launcher.h"
#include "debug_log.h"
#include "host_text.h"
#include "icon_renderer.h"
#include "proc_info.h"
#include "xdg_autostart.h"
#include "xdg_catalog.h"

#include <algorithm>
#include <QSocketNotifier>
#include <unistd.h>
#include <X11/extensions/scrnsaver.h>
#include <X11/Xatom.h>
#include <X11/Xutil.h>

namespace {

// Keeps aliases lower-cased, unique and in the order they were found; empty texts are dropped.
void addAlias(std::vector<std::string> &aliases, std::string alias)
{
    alias = hostText::asciiLower(std::move(alias));
    if (!alias.empty() && std::find(aliases.begin(), aliases.end(), alias) == aliases.end())
        aliases.push_back(std::move(alias));
}

} // namespace

X11Platform::X11Platform()
{
    if (!m_display.isOpen())
        debugLog(QStringLiteral("X11: cannot open the display; window services are off"));
}

X11Platform::~X11Platform() = default;

// Takes the connection as a parameter because the watcher must read on its own one. Zero means
// that no window is active.
Platform::WindowId X11Platform::activeWindow(X11Display &display) const
{
    const std::vector<unsigned long> active
        = display.cardinals(display.root(), display.atom("_NET_ACTIVE_WINDOW"), XA_WINDOW);
    return active.empty() ? 0 : active.front();
}

Platform::WindowId X11Platform::foregroundWindow()
{
    if (!m_display.isOpen())
        return 0;
    // While the root's active window is watched, its last value holds until an event says it
    // changed: the blocking pass asks every second, and a round trip each time was most of its cost.
    if (m_watchNotifier) {
        // What this reads waits in Xlib's queue, where the socket notifier never sees it: it is
        // handled now, in order, so that no change is folded into a later one, and its reports
        // wait for the event loop, as the caller is not ready for them.
        if (XEventsQueued(m_watchDisplay.get(), QueuedAfterReading) > 0)
            readWatchEvents(Report::later);
        return m_lastForeground;
    }
    return activeWindow(m_display);
}

pid_t X11Platform::windowPid(Window window) const
{
    // A window that does not state its process gives pid 0, for which procInfo returns empty
    // texts.
    return static_cast<pid_t>(m_display.cardinal(window, m_display.atom("_NET_WM_PID")).value_or(0));
}

bool X11Platform::isOwnWindow(WindowId window)
{
    return m_display.isOpen() && window != 0 && windowPid(window) == ::getpid();
}

WindowIdentity X11Platform::identifyWindow(WindowId window)
{
    WindowIdentity identity;
    identity.window = window;
    if (!m_display.isOpen() || window == 0)
        return identity;
    const pid_t pid = windowPid(window);
    identity.pid = pid;
    identity.path = procInfo::executablePath(pid);
    // The key is the lower-cased file name: "/usr/bin/Foo" gives "foo".
    identity.exe = hostText::toUtf8(hostText::asciiLower(hostText::fileNamePart(hostText::fromUtf8(identity.path))));
    identity.original = procInfo::commandName(pid);
    for (std::string &name : m_display.windowClass(window))
        addAlias(identity.aliases, std::move(name));
    addAlias(identity.aliases, m_display.text(window, m_display.atom("_GTK_APPLICATION_ID")));
    // Comes after the class names and the application id, as the search for desktop ids takes the
    // aliases gathered so far.
    for (const QString &id : XdgCatalog::desktopIdsFor(hostText::fromUtf8(identity.exe), identity.aliases))
        addAlias(identity.aliases, hostText::toUtf8(id));
    return identity;
}

void X11Platform::watchForeground(ForegroundHandler handler)
{
    m_foregroundHandler = std::move(handler);
    if (!m_foregroundHandler) {
        // With the notifier gone, foregroundWindow goes back to asking the server. Reports still
        // queued are dropped too, because they are posted to the notifier.
        m_watchNotifier.reset();
        return;
    }
    if (m_watchNotifier || !m_watchDisplay.isOpen())
        return;
    // Events are selected before the first read, so a change between the two is still announced.
    // In the other order it would be lost and m_lastForeground would stay wrong until the next
    // change.
    XSelectInput(m_watchDisplay.get(), m_watchDisplay.root(), PropertyChangeMask);
    XFlush(m_watchDisplay.get());
    m_lastForeground = activeWindow(m_watchDisplay);
    m_watchNotifier = std::make_unique<QSocketNotifier>(ConnectionNumber(m_watchDisplay.get()), QSocketNotifier::Read);
    QObject::connect(
        m_watchNotifier.get(), &QSocketNotifier::activated, m_watchNotifier.get(), [this] { readWatchEvents(); });
    // The first read above may already have queued events.
    readWatchEvents();
}

void X11Platform::readWatchEvents(Report report)
{
    Display *display = m_watchDisplay.get();
    const Atom activeAtom = m_watchDisplay.atom("_NET_ACTIVE_WINDOW");
    // Reading the property is a round trip that can pull further events into Xlib's own queue,
    // where the socket notifier never sees them: go on until that queue is empty.
    do {
        bool changed = false;
        // The queue is emptied before the property is read, so several notifications in a row cost
        // one round trip.
        while (XPending(display)) {
            XEvent event;
            XNextEvent(display, &event);
            if (event.type == PropertyNotify && event.xproperty.atom == activeAtom)
                changed = true;
        }
        // In a do-while loop, continue goes to the condition, so the queue is checked again before
        // leaving.
        if (!changed)
            continue;
        const WindowId window = activeWindow(m_watchDisplay);
        if (window == m_lastForeground)
            continue;
        // Stored before the filter below, so foregroundWindow also knows about the host's own
        // window and about none. Going from window A to the host and back to A therefore reports A
        // twice.
        m_lastForeground = window;
        if (window == 0 || isOwnWindow(window))
            continue;
        const auto tell = [this, window] {
            // The handler is looked up when the report runs, not when it is queued, since it may
            // have been replaced or cleared meanwhile.
            if (m_foregroundHandler)
                m_foregroundHandler(window);
        };
        if (report == Report::now)
            tell();
        else
            QMetaObject::invokeMethod(m_watchNotifier.get(), tell, Qt::QueuedConnection);
    } while (m_watchNotifier && XEventsQueued(display, QueuedAlready) > 0);
}

bool X11Platform::isLiveWindow(WindowId window)
{
    if (!m_display.isOpen() || window == 0)
        return false;
    XWindowAttributes attributes;
    Status status = 0;
    // An id may belong to a window that is already gone; the server then answers with an error,
    // which trapped turns into false.
    const bool ok = m_display.trapped([&] { status = XGetWindowAttributes(m_display.get(), window, &attributes); });
    return ok && status != 0;
}

bool X11Platform::minimizeWindow(WindowId window)
{
    if (!isLiveWindow(window))
        return false;
    // Success means that the server raised no error, not that the window manager has already
    // minimized the window.
    return m_display.trapped([&] { XIconifyWindow(m_display.get(), window, DefaultScreen(m_display.get())); });
}

bool X11Platform::isMinimized(Window window) const
{
    const Atom wmState = m_display.atom("WM_STATE");
    // The WM_STATE property has a type of the same name, hence the atom is passed twice.
    const std::vector<unsigned long> state = m_display.cardinals(window, wmState, wmState);
    if (!state.empty() && state.front() == IconicState)
        return true;
    // Covers window managers that mark a minimized window only through the EWMH state.
    return m_display.hasAtom(window, m_display.atom("_NET_WM_STATE"), m_display.atom("_NET_WM_STATE_HIDDEN"));
}

bool X11Platform::restoreWindow(WindowId window)
{
    if (!isLiveWindow(window))
        return false;
    const bool ok = m_display.trapped([&] {
        if (isMinimized(window))
            XMapRaised(m_display.get(), window);
        else
            XMapWindow(m_display.get(), window);
    });
    // Activation is asked for even when mapping failed, and its own outcome does not change the
    // result.
    activateWindow(window);
    return ok;
}

void X11Platform::activateWindow(WindowId window)
{
    if (!m_display.isOpen() || window == 0)
        return;
    m_display.trapped([&] {
        XMapRaised(m_display.get(), window);
        // Source 2: a direct request on the user's behalf, which window managers do not refuse
        // as focus stealing.
        m_display.sendRootMessage(window, m_display.atom("_NET_ACTIVE_WINDOW"), 2, CurrentTime);
    });
}

void X11Platform::changeState(Window window, bool add, const char *state)
{
    // The message holds 1 to add or 0 to remove, the state's atom, no second state, and source 1
    // for a normal application.
    m_display.sendRootMessage(window, m_display.atom("_NET_WM_STATE"), add ? 1 : 0, long(m_display.atom(state)), 0, 1);
}

void X11Platform::setMiniModeHints(WindowId window, bool mini)
{
    if (!m_display.isOpen() || window == 0)
        return;
    m_display.trapped([&] {
        // _MOTIF_WM_HINTS: flags (decorations), functions, decorations, input mode, status.
        const long motif[5] = {2, 0, mini ? 0 : 1, 0, 0};
        const Atom motifAtom = m_display.atom("_MOTIF_WM_HINTS");
        // Format 32 makes Xlib read an array of longs, whatever their size on the platform, so the
        // values must not be stored as 32-bit integers.
        XChangeProperty(m_display.get(), window, motifAtom, motifAtom, 32, PropModeReplace,
            reinterpret_cast<const unsigned char *>(motif), 5);
        changeState(window, mini, "_NET_WM_STATE_ABOVE");
        changeState(window, mini, "_NET_WM_STATE_SKIP_TASKBAR");
    });
}

std::optional<std::int64_t> X11Platform::idleSeconds()
{
    if (qEnvironmentVariable("XDG_SESSION_TYPE") == u"wayland") {
        // Callers may ask again and again; the static flag keeps the log to one line per run.
        static bool told = false;
        if (!told)
            debugLog(QStringLiteral("Idle time is not available on a Wayland session"));
        told = true;
        return std::nullopt;
    }
    int eventBase = 0;
    int errorBase = 0;
    if (!m_display.isOpen() || !XScreenSaverQueryExtension(m_display.get(), &eventBase, &errorBase))
        return std::nullopt;
    XScreenSaverInfo *info = XScreenSaverAllocInfo();
    if (!info)
        return std::nullopt;
    std::optional<std::int64_t> seconds;
    if (XScreenSaverQueryInfo(m_display.get(), m_display.root(), info))
        seconds = static_cast<std::int64_t>(info->idle / 1000);
    XFree(info);
    return seconds;
}

std::vector<CatalogEntry> X11Platform::installedPrograms()
{
    return XdgCatalog::scan();
}

// Lists the windows a user would see as programs, one entry per window, so a program with two
// windows appears twice.
std::vector<CatalogEntry> X11Platform::windowPrograms()
{
    std::vector<CatalogEntry> programs;
    if (!m_display.isOpen())
        return programs;
    const Atom normal = m_display.atom("_NET_WM_WINDOW_TYPE_NORMAL");
    const Atom typeAtom = m_display.atom("_NET_WM_WINDOW_TYPE");
    const Atom stateAtom = m_display.atom("_NET_WM_STATE");
    const Atom skipTaskbar = m_display.atom("_NET_WM_STATE_SKIP_TASKBAR");
    for (unsigned long window : m_display.cardinals(m_display.root(), m_display.atom("_NET_CLIENT_LIST"), XA_WINDOW)) {
        const std::vector<unsigned long> types = m_display.cardinals(window, typeAtom, XA_ATOM);
        Window transientFor = 0;
        // A window without a type counts as normal. Untitled windows, other types, those kept off
        // the taskbar and dialogs that belong to another window are left out.
        if (m_display.title(window).empty() || (!types.empty() && types.front() != normal)
            || m_display.hasAtom(window, stateAtom, skipTaskbar)
            || XGetTransientForHint(m_display.get(), window, &transientFor))
            continue;
        const WindowIdentity identity = identifyWindow(window);
        // Without a path there is nothing to launch or to take an icon from.
        if (identity.path.empty())
            continue;
        // The path is given twice, as path and as icon source, because renderPng finds a theme
        // icon from an executable's name.
        programs.push_back({identity.exe, hostText::toUtf8(hostText::stem(hostText::fromUtf8(identity.path))),
            identity.path, identity.path, identity.aliases});
    }
    return programs;
}

std::vector<std::uint8_t> X11Platform::programIconPng(const std::string &source, int size)
{
    return IconRenderer::renderPng(hostText::fromUtf8(source), size);
}

bool X11Platform::launchApp(const std::string &path)
{
    // The path must be absolute, so an empty one comes back as false.
    return AppLauncher::launch(hostText::fromUtf8(path));
}

bool X11Platform::setLaunchAtStartup(bool enabled)
{
    return enabled ? XdgAutostart::enable() : XdgAutostart::disable();
}

bool X11Platform::isLaunchAtStartupEnabled()
{
    return XdgAutostart::isEnabled();
}
