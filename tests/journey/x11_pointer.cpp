/*
 * Sends synthetic pointer motion and left clicks over a connection opened and closed within each
 * call. False means the display could not be opened; results of the XTest calls are not reported.
 */
#include "x11_pointer.h"

#include <X11/extensions/XTest.h>
#include <X11/Xlib.h>

namespace {

template <typename Events> bool withDisplay(const QString &name, Events events)
{
    Display *display = XOpenDisplay(name.toLocal8Bit().constData());
    if (!display)
        return false;
    events(display);
    // Waits until the server has processed the queued requests before the connection goes.
    XSync(display, False);
    XCloseDisplay(display);
    return true;
}

} // namespace

bool x11MovePointer(const QString &display, QPoint to)
{
    return withDisplay(display, [to](Display *x) { XTestFakeMotionEvent(x, -1, to.x(), to.y(), CurrentTime); });
}

bool x11DoubleClick(const QString &display, QPoint at)
{
    return withDisplay(display, [at](Display *x) {
        XTestFakeMotionEvent(x, -1, at.x(), at.y(), CurrentTime);
        for (int click = 0; click < 2; ++click) {
            XTestFakeButtonEvent(x, Button1, True, CurrentTime);
            XTestFakeButtonEvent(x, Button1, False, CurrentTime);
        }
    });
}
