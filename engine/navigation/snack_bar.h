#pragma once

#include <optional>
#include <QColor>
#include <QString>

// A short message at the foot of the window, above every layer.
struct SnackBar
{
    QString text;
    QColor background; // invalid: the theme's inverse surface
    // None: the bar stays until its action, a dismissal or a replacement.
    std::optional<int> durationMs = 4000;
    // The button at the bar's end, such as "Undo"; empty: none. Pressing it closes the bar with
    // SnackBarClosedReason::action, so the awaiting caller runs what it stands for.
    QString actionLabel;
};

// Why a snack bar went away; what awaiting showSnackBar gives.
enum class SnackBarClosedReason { timeout, hidden, removed, action };
