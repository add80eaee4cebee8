#include "x11_windows.h"

#include <X11/Xatom.h>
#include <X11/Xlib.h>
#include <X11/Xutil.h>

namespace {

QString windowTitle(Display *display, Window window)
{
    const Atom netWmName = XInternAtom(display, "_NET_WM_NAME", False);
    const Atom utf8 = XInternAtom(display, "UTF8_STRING", False);
    Atom type = 0;
    int format = 0;
    unsigned long count = 0;
    unsigned long after = 0;
    unsigned char *data = nullptr;
    QString title;
    if (XGetWindowProperty(display, window, netWmName, 0, 1024, False, utf8, &type, &format, &count, &after, &data)
            == Success
        && data) {
        title = QString::fromUtf8(reinterpret_cast<const char *>(data), int(count));
        XFree(data);
    }
    if (title.isEmpty()) {
        char *name = nullptr;
        if (XFetchName(display, window, &name) && name) {
            title = QString::fromLocal8Bit(name);
            XFree(name);
        }
    }
    return title;
}

void collect(Display *display, Window parent, int depth, QStringList &titles)
{
    Window root = 0;
    Window parentOut = 0;
    Window *children = nullptr;
    unsigned int count = 0;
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

} // namespace

QStringList x11WindowTitles(const QString &displayName)
{
    QStringList titles;
    Display *display = XOpenDisplay(displayName.toLocal8Bit().constData());
    if (!display)
        return titles;
    collect(display, DefaultRootWindow(display), 0, titles);
    XCloseDisplay(display);
    return titles;
}
