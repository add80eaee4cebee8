#pragma once

#include <QRect>
#include <QString>
#include <QStringList>

// Titles of the top-level windows on an X display, read with Xlib as another client would.
QStringList x11WindowTitles(const QString &display);

// The title of the window the window manager marks active (_NET_ACTIVE_WINDOW); empty when none.
QString x11ActiveWindowTitle(const QString &display);

// Asks the client window with this title to close, as a window manager's close button does
// (WM_DELETE_WINDOW). False when there is no such window.
bool x11CloseWindow(const QString &display, const QString &title);
// The ICCCM state of the client window with this title: "normal", "iconic", "withdrawn", or
// empty when there is no such window.
QString x11WindowState(const QString &display, const QString &title);
// Whether a window manager has announced itself on the root window (_NET_SUPPORTING_WM_CHECK).
bool x11WindowManagerReady(const QString &display);
// Whether a tray host holds the screen's system tray selection, as a tray icon looks it up.
bool x11TrayHostReady(const QString &display);
// The client window with this title on the root window, as another client sees it; a null
// rectangle when there is no such window.
QRect x11WindowRect(const QString &display, const QString &title);
// The work area the window manager announces for the first desktop (_NET_WORKAREA), else the
// whole screen.
QRect x11WorkArea(const QString &display);
