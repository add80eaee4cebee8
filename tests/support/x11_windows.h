#pragma once

#include <QString>
#include <QStringList>

// Titles of the top-level windows on an X display, read with Xlib as another client would.
QStringList x11WindowTitles(const QString &display);
