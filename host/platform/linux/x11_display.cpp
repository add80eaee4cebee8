/*
 * Wraps an Xlib connection with property readers that return plain values and one sender for
 * window manager requests. Missing properties, vanished windows and unexpected formats all read as
 * empty. Errors go to a shared counter, which trapped compares before and after a step.
 */
#include "x11_display.h"

#include <atomic>
#include <X11/Xatom.h>
#include <X11/Xutil.h>

namespace {

// Shared by all connections of the process, because Xlib has a single error handler; an error
// elsewhere during a step therefore counts as well.
std::atomic<unsigned long> trappedErrors{0};

// Xlib's default handler ends the process; a window may vanish between any two requests.
int trapError(Display *, XErrorEvent *)
{
    ++trappedErrors;
    return 0;
}

} // namespace

X11Display::X11Display()
    : m_display(XOpenDisplay(nullptr))
{
    XSetErrorHandler(trapError);
}

X11Display::~X11Display()
{
    if (m_display)
        XCloseDisplay(m_display);
}

unsigned long X11Display::errorCount()
{
    return trappedErrors.load();
}

Atom X11Display::atom(const char *name) const
{
    return XInternAtom(m_display, name, False);
}

// The length is in 32-bit units, so at most 4096 items are read. A property of another type than
// the one asked for yields no items, hence an empty list.
std::vector<unsigned long> X11Display::cardinals(Window window, Atom property, Atom type) const
{
    std::vector<unsigned long> values;
    Atom actualType = 0;
    int format = 0;
    unsigned long count = 0;
    unsigned long after = 0;
    unsigned char *data = nullptr;
    if (XGetWindowProperty(
            m_display, window, property, 0, 4096, False, type, &actualType, &format, &count, &after, &data)
            == Success
        && data) {
        if (format == 32) {
            // Xlib hands 32-bit items back as longs.
            const auto *items = reinterpret_cast<const unsigned long *>(data);
            values.assign(items, items + count);
        }
        XFree(data);
    }
    return values;
}

std::optional<unsigned long> X11Display::cardinal(Window window, Atom property) const
{
    const std::vector<unsigned long> values = cardinals(window, property, XA_CARDINAL);
    if (values.empty())
        return std::nullopt;
    return values.front();
}

// Accepts any type, since titles come as UTF8_STRING or as the older STRING. The bytes are
// returned unconverted, at most 16384 of them.
std::string X11Display::text(Window window, Atom property) const
{
    std::string value;
    Atom actualType = 0;
    int format = 0;
    unsigned long count = 0;
    unsigned long after = 0;
    unsigned char *data = nullptr;
    if (XGetWindowProperty(
            m_display, window, property, 0, 4096, False, AnyPropertyType, &actualType, &format, &count, &after, &data)
            == Success
        && data) {
        if (format == 8)
            value.assign(reinterpret_cast<const char *>(data), count);
        XFree(data);
    }
    return value;
}

std::string X11Display::title(Window window) const
{
    std::string name = text(window, atom("_NET_WM_NAME"));
    return name.empty() ? text(window, XA_WM_NAME) : name;
}

std::vector<std::string> X11Display::windowClass(Window window) const
{
    std::vector<std::string> names;
    XClassHint hint{};
    if (XGetClassHint(m_display, window, &hint)) {
        for (char *name : {hint.res_name, hint.res_class}) {
            if (name) {
                names.emplace_back(name);
                // Xlib allocates both names separately and leaves freeing them to the caller.
                XFree(name);
            }
        }
    }
    return names;
}

bool X11Display::hasAtom(Window window, Atom property, Atom value) const
{
    for (unsigned long item : cardinals(window, property, XA_ATOM)) {
        if (item == value)
            return true;
    }
    return false;
}

void X11Display::sendRootMessage(Window window, Atom type, long d0, long d1, long d2, long d3)
{
    XEvent event{};
    event.xclient.type = ClientMessage;
    event.xclient.window = window;
    event.xclient.message_type = type;
    event.xclient.format = 32;
    event.xclient.data.l[0] = d0;
    event.xclient.data.l[1] = d1;
    event.xclient.data.l[2] = d2;
    event.xclient.data.l[3] = d3;
    // The event goes to the root window with these two masks because that is where a window
    // manager listens; the window it concerns is named inside the event.
    XSendEvent(m_display, root(), False, SubstructureRedirectMask | SubstructureNotifyMask, &event);
    // Without the flush the request could sit in Xlib's output buffer until some later call.
    XFlush(m_display);
}
