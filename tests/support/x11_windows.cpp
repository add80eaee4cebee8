/*
 * Queries an X server through Xlib about window titles, states and positions, the work area, and
 * whether a window manager and a tray host are running. Each public function opens its own
 * connection and closes it before returning; when the display cannot be opened, the result is
 * empty or false. Windows are identified by title, looked up by walking the window tree, and
 * properties are read through one helper.
 */
#include "x11_windows.h"

#include <X11/Xatom.h>
#include <X11/Xlib.h>
#include <X11/Xutil.h>

#include <vector>

namespace {

// Windows come and go while a test walks the tree: an error about one is not fatal.
int ignoreError(Display *, XErrorEvent *)
{
    return 0;
}

Display *openDisplay(const QString &name)
{
    // The handler is process-wide and stays installed after the connection closes. Xlib's default
    // one would end the process at the first error about a vanished window.
    XSetErrorHandler(ignoreError);
    return XOpenDisplay(name.toLocal8Bit().constData());
}

// A property's items: bytes for 8-bit properties, longs (as Xlib hands 32-bit items back) otherwise.
struct Property
{
    QByteArray bytes;
    std::vector<long> items;
    // True when the property exists, even if its type is not the one asked for; bytes and items
    // are then empty.
    bool present = false;
};

Property readProperty(Display *display, Window window, Atom property, Atom type)
{
    Property result;
    Atom actualType = 0;
    int format = 0;
    unsigned long count = 0;
    unsigned long after = 0;
    unsigned char *data = nullptr;
    // The length counts 32-bit units whatever the format, so at most 4096 bytes are read and the
    // rest is left out.
    if (XGetWindowProperty(display, window, property, 0, 1024, False, type, &actualType, &format, &count, &after, &data)
            != Success
        || !data)
        return result;
    result.present = actualType != None;
    if (format == 8)
        result.bytes = QByteArray(reinterpret_cast<const char *>(data), int(count));
    else if (format == 32)
        result.items.assign(reinterpret_cast<const long *>(data), reinterpret_cast<const long *>(data) + count);
    XFree(data);
    return result;
}

QString windowTitle(Display *display, Window window)
{
    // The UTF-8 title is preferred; XFetchName reads the older WM_NAME for windows that do not set
    // it.
    const Atom netWmName = XInternAtom(display, "_NET_WM_NAME", False);
    const Atom utf8 = XInternAtom(display, "UTF8_STRING", False);
    QString title = QString::fromUtf8(readProperty(display, window, netWmName, utf8).bytes);
    if (title.isEmpty()) {
        char *name = nullptr;
        if (XFetchName(display, window, &name) && name) {
            title = QString::fromLocal8Bit(name);
            XFree(name);
        }
    }
    return title;
}

// Covers three levels: depth 0 lists the root's children, depth 1 their children, and depth 2 is
// the last. A frame bearing its client's title adds that title a second time.
void collect(Display *display, Window parent, int depth, QStringList &titles)
{
    Window root = 0;
    Window parentOut = 0;
    Window *children = nullptr;
    unsigned int count = 0;
    // Fails when the window has gone since it was listed; its subtree is then skipped.
    if (!XQueryTree(display, parent, &root, &parentOut, &children, &count))
        return;
    for (unsigned int i = 0; i < count; ++i) {
        const QString title = windowTitle(display, children[i]);
        if (!title.isEmpty())
            titles.append(title);
        // A window manager puts client windows one level down, inside its frames.
        if (depth < 2)
            collect(display, children[i], depth + 1, titles);
    }
    if (children)
        XFree(children);
}

// The first window of the tree with this title, searched as collect() does.
Window findTitled(Display *display, Window parent, int depth, const QString &title)
{
    Window root = 0;
    Window parentOut = 0;
    Window *children = nullptr;
    unsigned int count = 0;
    if (!XQueryTree(display, parent, &root, &parentOut, &children, &count))
        return 0;
    Window found = 0;
    // XQueryTree lists siblings from bottom to top of the stack, and a window is compared before
    // its children, so the first match in that order ends the search.
    for (unsigned int i = 0; i < count && !found; ++i) {
        if (windowTitle(display, children[i]) == title)
            found = children[i];
        else if (depth < 2)
            found = findTitled(display, children[i], depth + 1, title);
    }
    if (children)
        XFree(children);
    return found;
}

} // namespace

QStringList x11WindowTitles(const QString &displayName)
{
    QStringList titles;
    Display *display = openDisplay(displayName);
    if (!display)
        return titles;
    collect(display, DefaultRootWindow(display), 0, titles);
    XCloseDisplay(display);
    return titles;
}

QString x11ActiveWindowTitle(const QString &displayName)
{
    Display *display = openDisplay(displayName);
    if (!display)
        return {};
    const Property active = readProperty(
        display, DefaultRootWindow(display), XInternAtom(display, "_NET_ACTIVE_WINDOW", False), XA_WINDOW);
    // The property may hold window 0 when nothing is active. Reading a title from it raises an
    // error that ignoreError drops, and the title stays empty.
    const QString title = active.items.size() == 1 ? windowTitle(display, Window(active.items.front())) : QString();
    XCloseDisplay(display);
    return title;
}

bool x11CloseWindow(const QString &displayName, const QString &title)
{
    Display *display = openDisplay(displayName);
    if (!display)
        return false;
    const Window window = findTitled(display, DefaultRootWindow(display), 0, title);
    if (window) {
        // Asks the client to close its window, as a window manager's close button does. The client
        // may refuse or take its time, so the returned true means only that the window was found
        // and asked.
        XEvent event{};
        event.xclient.type = ClientMessage;
        event.xclient.window = window;
        event.xclient.message_type = XInternAtom(display, "WM_PROTOCOLS", False);
        event.xclient.format = 32;
        event.xclient.data.l[0] = long(XInternAtom(display, "WM_DELETE_WINDOW", False));
        event.xclient.data.l[1] = CurrentTime;
        // With an empty event mask the server delivers the event to the client that created the
        // window.
        XSendEvent(display, window, False, NoEventMask, &event);
        XSync(display, False);
    }
    XCloseDisplay(display);
    return window != 0;
}

QString x11WindowState(const QString &displayName, const QString &title)
{
    Display *display = openDisplay(displayName);
    if (!display)
        return {};
    const Window window = findTitled(display, DefaultRootWindow(display), 0, title);
    QString state;
    if (window) {
        const Atom wmState = XInternAtom(display, "WM_STATE", False);
        // The property's type is the atom of the same name, hence the same argument twice.
        const Property property = readProperty(display, window, wmState, wmState);
        // A window without the property counts as withdrawn, whereas a title that is not found
        // gives an empty string.
        const long value = property.items.empty() ? WithdrawnState : property.items.front();
        state = value == NormalState ? QStringLiteral("normal")
            : value == IconicState   ? QStringLiteral("iconic")
                                     : QStringLiteral("withdrawn");
    }
    XCloseDisplay(display);
    return state;
}

bool x11WindowManagerReady(const QString &displayName)
{
    Display *display = openDisplay(displayName);
    if (!display)
        return false;
    // Only the property's presence on the root counts, so its type is left open and the window it
    // names is not examined.
    const bool ready = readProperty(
        display, DefaultRootWindow(display), XInternAtom(display, "_NET_SUPPORTING_WM_CHECK", False), AnyPropertyType)
                           .present;
    XCloseDisplay(display);
    return ready;
}

bool x11TrayHostReady(const QString &displayName)
{
    Display *display = openDisplay(displayName);
    if (!display)
        return false;
    // Each screen has its own tray selection, such as _NET_SYSTEM_TRAY_S0 for screen 0, and the
    // tray host is the client that owns it.
    const QByteArray selection = "_NET_SYSTEM_TRAY_S" + QByteArray::number(DefaultScreen(display));
    const bool ready = XGetSelectionOwner(display, XInternAtom(display, selection.constData(), False)) != None;
    XCloseDisplay(display);
    return ready;
}

QRect x11WindowRect(const QString &displayName, const QString &title)
{
    Display *display = openDisplay(displayName);
    if (!display)
        return {};
    const Window root = DefaultRootWindow(display);
    const Window window = findTitled(display, root, 0, title);
    QRect rect;
    XWindowAttributes attributes{};
    int x = 0;
    int y = 0;
    Window child = 0;
    // The attributes give a position relative to the parent, which may be a frame, so the window's
    // own origin is translated to root coordinates. The size leaves out the frame.
    if (window && XGetWindowAttributes(display, window, &attributes)
        && XTranslateCoordinates(display, window, root, 0, 0, &x, &y, &child))
        rect = QRect(x, y, attributes.width, attributes.height);
    XCloseDisplay(display);
    return rect;
}

QRect x11WorkArea(const QString &displayName)
{
    Display *display = openDisplay(displayName);
    if (!display)
        return {};
    const Window root = DefaultRootWindow(display);
    const Property area = readProperty(display, root, XInternAtom(display, "_NET_WORKAREA", False), XA_CARDINAL);
    // The whole screen stands in when no work area is published.
    QRect rect(0, 0, DisplayWidth(display, DefaultScreen(display)), DisplayHeight(display, DefaultScreen(display)));
    // The list holds x, y, width and height for each desktop in turn: with two desktops it has
    // eight items, and the first four describe the first desktop.
    if (area.items.size() >= 4)
        rect = QRect(int(area.items[0]), int(area.items[1]), int(area.items[2]), int(area.items[3]));
    XCloseDisplay(display);
    return rect;
}
