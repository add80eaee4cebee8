#pragma once

#include <QPoint>
#include <QString>

// The pointer moved and pressed through XTest, as a person's mouse would, on an X display.
bool x11MovePointer(const QString &display, QPoint to);
// Two quick left clicks at the point.
bool x11DoubleClick(const QString &display, QPoint at);
