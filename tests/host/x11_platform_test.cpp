/*
 * Runs the X11 platform code against a real X server with a window manager and an xterm, and
 * compares its answers with what the server itself reports. The suite shares the server, the home
 * folder and the xterm, while each test gets a new platform object. Tests change the active
 * window, write menu entries into the temporary home or start programs, then wait for the effect.
 * Several helpers open their own X connection, so that their reading does not take events from the
 * platform's connection.
 */
#include "await.h"
#include "catalog.h"
#include "xvfb_server.h"

#include <gtest/gtest.h>
#include <QDir>
#include <QFile>
#include <QImage>
#include <QProcess>
#include <QTemporaryDir>
#include <QThread>
#include <unistd.h>
#include <vector>

// Xlib's macros (Bool, None, Status) clash with Qt's headers: after them.
#include "x11_platform.h"
#include <X11/extensions/XTest.h>
#include <X11/Xatom.h>
#include <X11/Xlib.h>

using namespace Qt::StringLiterals;

namespace {

// One X server with openbox, one xterm and a window of our own for the whole suite: starting
// them is the slow part.
class X11PlatformTest : public ::testing::Test
{
protected:
    static void SetUpTestSuite()
    {
        server = new XvfbServer(true);
        home = new QTemporaryDir;
        // The environment has to be complete before the xterm starts and before a platform is
        // created: the child inherits DISPLAY from here, and the platform is meant to find this
        // server and these folders.
        qputenv("DISPLAY", server->display().toUtf8());
        qputenv("XDG_DATA_HOME", (home->path() + u"/data"_s).toUtf8());
        // The test's own entries come first; /usr/share stays in the list because the xterm entry
        // that the catalogue test expects is installed there.
        qputenv("XDG_DATA_DIRS", (home->path() + u"/share:/usr/share"_s).toUtf8());
        qputenv("XDG_CONFIG_HOME", (home->path() + u"/config"_s).toUtf8());
        // An inherited "wayland" would make idleSeconds() return nothing.
        qunsetenv("XDG_SESSION_TYPE");
        QDir().mkpath(home->path() + u"/share/applications"_s);
        xterm = new QProcess;
        xterm->start(u"xterm"_s, {u"-title"_s, u"blocked terminal"_s});
        xterm->waitForStarted();
    }

    static void TearDownTestSuite()
    {
        // The reverse of the set-up: the xterm is a client of the server, so it ends before the
        // server does.
        xterm->kill();
        xterm->waitForFinished();
        delete xterm;
        delete home;
        delete server;
    }

    void SetUp() override
    {
        ASSERT_TRUE(server->isRunning());
        // A new platform for each test, so no foreground handler or remembered window carries over
        // from the one before.
        platform = std::make_unique<X11Platform>();
        ASSERT_TRUE(waitUntil([&] { return xtermWindow() != 0; })) << "xterm did not map a window";
    }

    // The xterm's client window, found by its title in the client list.
    Window xtermWindow()
    {
        // Asks the platform first, so a result other than 0 also means that the platform itself
        // already lists the xterm. Until then SetUp keeps polling.
        for (const CatalogEntry &program : platform->windowPrograms()) {
            if (program.exe == "xterm")
                return findClient(u"blocked terminal"_s);
        }
        return 0;
    }

    // The windows a property of the root lists, as the server holds them now.
    static std::vector<Window> rootWindows(Display *display, const char *property, long most)
    {
        Atom type = 0;
        int format = 0;
        unsigned long count = 0;
        unsigned long after = 0;
        unsigned char *data = nullptr;
        // The length limit counts 32-bit units, which is one for each window id: 1 is enough for
        // the active window, and 1024 allows that many clients.
        XGetWindowProperty(display, DefaultRootWindow(display), XInternAtom(display, property, False), 0, most, False,
            XA_WINDOW, &type, &format, &count, &after, &data);
        std::vector<Window> windows;
        // Xlib hands out 32-bit items as an array of unsigned long, even where a long has 64 bits,
        // hence the cast. With the property missing, data stays null and the list is empty.
        for (unsigned long i = 0; data && i < count; ++i)
            windows.push_back(reinterpret_cast<unsigned long *>(data)[i]);
        if (data)
            XFree(data);
        return windows;
    }

    // The active window, read on a connection of its own.
    static Window activeOnServer()
    {
        // Opened anew for each call; the connection has its own event queue, so the platform's
        // pending events stay untouched.
        Display *display = XOpenDisplay(nullptr);
        const std::vector<Window> active = rootWindows(display, "_NET_ACTIVE_WINDOW", 1);
        XCloseDisplay(display);
        return active.empty() ? 0 : active.front();
    }

    // Waits for the window manager without running the event loop, so nothing of ours reads the
    // events the change sent.
    static bool serverShowsActive(Window window)
    {
        // Sleeps 2 ms between tries, so 5000 tries give up after 10 seconds or a little more.
        for (int attempt = 0; attempt < 5000; ++attempt) {
            if (activeOnServer() == window)
                return true;
            QThread::msleep(2);
        }
        return false;
    }

    Window findClient(const QString &title)
    {
        Display *display = XOpenDisplay(nullptr);
        Window found = 0;
        // If several windows had the same title, the last one in the list would be returned.
        for (const Window window : rootWindows(display, "_NET_CLIENT_LIST", 1024)) {
            char *name = nullptr;
            // The name is allocated by Xlib, so each one fetched is released with XFree.
            if (XFetchName(display, window, &name) && name) {
                if (QString::fromLocal8Bit(name) == title)
                    found = window;
                XFree(name);
            }
        }
        XCloseDisplay(display);
        return found;
    }

    void writeApplication(const QString &fileName, const QByteArray &text)
    {
        // The file is closed when it goes out of scope, so the entry is complete on disk before
        // the platform looks for it.
        QFile file(home->path() + u"/share/applications/"_s + fileName);
        ASSERT_TRUE(file.open(QIODevice::WriteOnly));
        file.write(text);
    }

    // Raw static pointers, because the suite set-up and tear-down create and delete these at fixed
    // points, outside the life of any single test object.
    static inline XvfbServer *server = nullptr;
    static inline QTemporaryDir *home = nullptr;
    static inline QProcess *xterm = nullptr;
    std::unique_ptr<X11Platform> platform;
};

// A top-level window of this process, as the host's main window would be.
class OwnWindow
{
public:
    // Uses a separate connection from the platform's, so the platform has to recognise the window
    // by what the server says about it.
    OwnWindow()
        : m_display(XOpenDisplay(nullptr))
    {
        m_window = XCreateSimpleWindow(m_display, DefaultRootWindow(m_display), 0, 0, 200, 100, 0, 0, 0);
        // Xlib expects 32-bit property data as an array of long, so an int here would be read past
        // its end on 64-bit systems. The process id is what ties the window to this process.
        const unsigned long pid = static_cast<unsigned long>(::getpid());
        XChangeProperty(m_display, m_window, XInternAtom(m_display, "_NET_WM_PID", False), XA_CARDINAL, 32,
            PropModeReplace, reinterpret_cast<const unsigned char *>(&pid), 1);
        XStoreName(m_display, m_window, "own window");
        XMapWindow(m_display, m_window);
        // Sends the requests and waits until the server has handled them, so the window exists
        // before the caller uses its id.
        XSync(m_display, False);
    }
    ~OwnWindow()
    {
        XDestroyWindow(m_display, m_window);
        XCloseDisplay(m_display);
    }
    Window id() const { return m_window; }

private:
    Display *m_display;
    Window m_window = 0;
};

TEST_F(X11PlatformTest, ForegroundXtermIsDescribedWithItsAliases)
{
    const Window window = xtermWindow();
    platform->activateWindow(window);
    // Activation goes through the window manager and takes effect later, so the answer is polled.
    ASSERT_TRUE(waitUntil([&] { return platform->foregroundWindow() == window; }));
    const WindowIdentity identity = platform->identifyWindow(window);
    EXPECT_EQ(identity.exe, "xterm");
    EXPECT_EQ(identity.original, "xterm");
    EXPECT_EQ(identity.path, "/usr/bin/xterm");
    EXPECT_EQ(identity.pid, xterm->processId());
    EXPECT_EQ(identity.window, window);
    // The second alias has the same name as the xterm menu entry, debian-xterm.desktop, without
    // its ending.
    EXPECT_EQ(identity.aliases, (std::vector<std::string>{"xterm", "debian-xterm"}));
    EXPECT_FALSE(platform->isOwnWindow(window));
}

TEST_F(X11PlatformTest, WatchReportsOtherProgramsButNotOurOwnWindows)
{
    OwnWindow own;
    std::vector<Platform::WindowId> reported;
    // The handler refers to a local list, so it is replaced by an empty one at the end of the
    // test; the platform outlives that list.
    platform->watchForeground([&](Platform::WindowId window) { reported.push_back(window); });
    platform->activateWindow(own.id());
    // The change to our own window has to arrive before the next one is asked for; otherwise the
    // single report below would not show that it was left out.
    ASSERT_TRUE(waitUntil([&] { return platform->foregroundWindow() == own.id(); }));
    EXPECT_TRUE(platform->isOwnWindow(own.id()));
    const Window window = xtermWindow();
    platform->activateWindow(window);
    ASSERT_TRUE(waitUntil([&] { return !reported.empty(); }));
    // Exactly one report: the activation of our own window was seen but not passed on.
    EXPECT_EQ(reported, (std::vector<Platform::WindowId>{window}));
    EXPECT_EQ(platform->foregroundWindow(), window);

    // Asked before the watch has handled a change, the answer is already the new window, and the
    // change is still reported afterwards.
    platform->activateWindow(own.id());
    // No event has been handled since the change, so the right answer can only come from asking
    // the server, not from a value that the watch stored.
    ASSERT_TRUE(serverShowsActive(own.id()));
    EXPECT_EQ(platform->foregroundWindow(), own.id());
    // Lets the watch handle the change to our own window, so that the next step starts with
    // nothing pending.
    QCoreApplication::processEvents();
    platform->activateWindow(window);
    ASSERT_TRUE(serverShowsActive(window));
    EXPECT_EQ(platform->foregroundWindow(), window);
    // foregroundWindow() has already returned the new window here, and the handler must still be
    // told about it.
    ASSERT_TRUE(waitUntil([&] { return reported.size() == 2; }));

    // A change the answer took in is not folded into the next one, which comes before the event
    // loop runs.
    platform->activateWindow(own.id());
    ASSERT_TRUE(serverShowsActive(own.id()));
    EXPECT_EQ(platform->foregroundWindow(), own.id());
    // The active window goes from the xterm to ours and back with no event handled in between.
    // Comparing only the start and the end would show no change, and the third report would be
    // lost.
    platform->activateWindow(window);
    ASSERT_TRUE(serverShowsActive(window));
    ASSERT_TRUE(waitUntil([&] { return reported.size() == 3; }));
    EXPECT_EQ(reported, (std::vector<Platform::WindowId>{window, window, window}));
    platform->watchForeground({});
}

TEST_F(X11PlatformTest, MinimiseAndRestoreAWindowAndSurviveVanishedOnes)
{
    const Window window = xtermWindow();
    ASSERT_TRUE(platform->minimizeWindow(window));
    Display *display = XOpenDisplay(nullptr);
    // Reads the state from the server on a separate connection, independent of what the platform
    // believes.
    const auto mapState = [&] {
        XWindowAttributes attributes{};
        XGetWindowAttributes(display, window, &attributes);
        return attributes.map_state;
    };
    EXPECT_TRUE(waitUntil([&] { return mapState() == IsUnmapped; }));
    ASSERT_TRUE(platform->restoreWindow(window));
    // Restoring must both map the window and make it active, and the two can happen at different
    // moments.
    EXPECT_TRUE(waitUntil([&] { return mapState() == IsViewable && platform->foregroundWindow() == window; }));
    XCloseDisplay(display);

    // The inner scope destroys the window and leaves an id that used to be valid. Calls with it
    // must report failure; an unhandled X error would end the whole test process.
    Window gone = 0;
    {
        OwnWindow vanished;
        gone = vanished.id();
    }
    EXPECT_FALSE(platform->isLiveWindow(gone));
    EXPECT_FALSE(platform->minimizeWindow(gone));
    EXPECT_FALSE(platform->restoreWindow(gone));
    EXPECT_FALSE(platform->restoreWindow(0));
    EXPECT_EQ(platform->identifyWindow(gone).exe, "");
}

TEST_F(X11PlatformTest, IdleTimeFollowsInput)
{
    Display *display = XOpenDisplay(nullptr);
    // A simulated pointer move counts as user input and resets the idle time; the sync makes sure
    // that the server has handled it before the time is read.
    XTestFakeMotionEvent(display, -1, 10, 10, CurrentTime);
    XSync(display, False);
    XCloseDisplay(display);
    const std::optional<std::int64_t> idle = platform->idleSeconds();
    ASSERT_TRUE(idle);
    // One second is allowed for the time that passes between the move and the query.
    EXPECT_LE(*idle, 1);

    // The session type is read at the time of the call, so the same platform object now gives no
    // idle time.
    qputenv("XDG_SESSION_TYPE", "wayland");
    EXPECT_FALSE(platform->idleSeconds());
    qunsetenv("XDG_SESSION_TYPE");
}

TEST_F(X11PlatformTest, CatalogueListsXtermOnceWithItsIconAndSkipsBrokenEntries)
{
    // Each entry fails for a reason of its own: an unclosed quote, no Exec, NoDisplay, a type
    // other than Application, and bytes that are no entry at all.
    writeApplication(u"broken-quote.desktop"_s, "[Desktop Entry]\nType=Application\nName=Broken\nExec=\"oops\n");
    writeApplication(u"no-exec.desktop"_s, "[Desktop Entry]\nType=Application\nName=NoExec\n");
    writeApplication(
        u"hidden.desktop"_s, "[Desktop Entry]\nType=Application\nName=Hidden\nExec=true\nNoDisplay=true\n");
    writeApplication(u"link.desktop"_s, "[Desktop Entry]\nType=Link\nName=Link\nURL=http://example.com\n");
    writeApplication(u"garbage.desktop"_s, "\x01\x02 not an entry");

    // The xterm comes from two sources, its menu entry and its open window, and the catalogue has
    // to join them into one.
    Catalog catalog;
    for (const CatalogEntry &entry : platform->installedPrograms())
        catalog.addInstalled(entry);
    for (const CatalogEntry &entry : platform->windowPrograms())
        catalog.addWindowProgram(entry);
    std::vector<CatalogEntry> xterms;
    for (const CatalogEntry &entry : catalog.entries()) {
        EXPECT_NE(entry.name, "Broken");
        EXPECT_NE(entry.name, "NoExec");
        EXPECT_NE(entry.name, "Hidden");
        EXPECT_NE(entry.name, "Link");
        if (entry.exe == "xterm")
            xterms.push_back(entry);
    }
    ASSERT_EQ(xterms.size(), 1u);
    EXPECT_EQ(xterms[0].name, "XTerm");
    // The joined entry keeps the path of the menu entry, not that of the program file.
    EXPECT_EQ(xterms[0].path, "/usr/share/applications/debian-xterm.desktop");
    // The icon field holds that same path, and it is what programIconPng() is given below.
    EXPECT_EQ(xterms[0].icon, xterms[0].path);

    for (int size : {16, 48, 96}) {
        const std::vector<std::uint8_t> png = platform->programIconPng(xterms[0].icon, size);
        const QImage image = QImage::fromData(png.data(), int(png.size()), "PNG");
        // An image that failed to load has size 0 x 0, so this also catches missing or damaged
        // data.
        EXPECT_EQ(image.size(), QSize(size, size)) << size;
    }
    EXPECT_TRUE(platform->programIconPng("/no/such/file.desktop", 48).empty());
}

TEST_F(X11PlatformTest, LaunchAcceptsOnlyExecutablesAndMenuEntries)
{
    writeApplication(u"true.desktop"_s, "[Desktop Entry]\nType=Application\nName=True\nExec=true %U\n");
    writeApplication(u"term.desktop"_s, "[Desktop Entry]\nType=Application\nName=T\nExec=true\nTerminal=true\n");
    // A valid entry, but outside the applications folder; only its place makes it unacceptable.
    QFile outside(home->path() + u"/outside.desktop"_s);
    ASSERT_TRUE(outside.open(QIODevice::WriteOnly));
    outside.write("[Desktop Entry]\nType=Application\nName=Out\nExec=true\n");
    outside.close();

    const QString apps = home->path() + u"/share/applications/"_s;
    EXPECT_TRUE(platform->launchApp("/bin/true"));
    const auto launch = [&](const QString &path) { return platform->launchApp(path.toStdString()); };
    // The entry's Exec is "true %U"; with no file to pass, the field code is dropped.
    EXPECT_TRUE(launch(apps + u"true.desktop"_s));
    // Refused because the entry asks for a terminal.
    EXPECT_FALSE(launch(apps + u"term.desktop"_s));
    EXPECT_FALSE(launch(outside.fileName()));
    // This path starts with the applications folder but leads to home/outside.desktop once the
    // ".." parts are resolved, so comparing the beginning of the text would not be enough.
    EXPECT_FALSE(launch(apps + u"../applications/../../outside.desktop"_s));
    // A bare name is not looked up in PATH.
    EXPECT_FALSE(platform->launchApp("true"));
    // The string is taken as one path and not as a shell command, and no such file exists.
    EXPECT_FALSE(platform->launchApp("/bin/true; touch /tmp/x"));
    // The file exists but is not executable.
    EXPECT_FALSE(platform->launchApp("/etc/hostname"));
}

TEST_F(X11PlatformTest, LaunchAtStartupWritesAValidAutostartEntry)
{
    EXPECT_TRUE(platform->setLaunchAtStartup(false)); // nothing there counts as removed
    EXPECT_FALSE(platform->isLaunchAtStartupEnabled());
    ASSERT_TRUE(platform->setLaunchAtStartup(true));
    EXPECT_TRUE(platform->isLaunchAtStartupEnabled());
    // Lies under the XDG_CONFIG_HOME that the suite has set, so the autostart folder of the real
    // user is not touched.
    const QString entry = home->path() + u"/config/autostart/stellwick.desktop"_s;
    QProcess validate;
    validate.start(u"desktop-file-validate"_s, {entry});
    ASSERT_TRUE(validate.waitForFinished());
    EXPECT_EQ(validate.exitCode(), 0) << validate.readAllStandardOutput().toStdString();
    QFile file(entry);
    ASSERT_TRUE(file.open(QIODevice::ReadOnly));
    // The entry starts the running program, here the test binary, by its quoted full path and with
    // --minimized. The expected line does no escaping, so it fits only a path without special
    // characters.
    EXPECT_TRUE(file.readAll().contains(
        QByteArray("Exec=\"" + QCoreApplication::applicationFilePath().toUtf8() + "\" --minimized\n")));
    EXPECT_TRUE(platform->setLaunchAtStartup(false));
    // Switching off deletes the file and does not merely mark the entry as disabled.
    EXPECT_FALSE(QFile::exists(entry));
    EXPECT_FALSE(platform->isPackagedInstall());
}

} // namespace
