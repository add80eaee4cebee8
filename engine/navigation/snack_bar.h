#pragma once

#include <QColor>
#include <QString>

// A short message at the foot of the window, above every layer.
struct SnackBar
{
    QString text;
    QColor background; // invalid: the theme's inverse surface
    int durationMs = 4000;
};

// Why a snack bar went away; what awaiting showSnackBar gives.
enum class SnackBarClosedReason { timeout, hidden, removed };
