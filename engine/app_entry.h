#pragma once

#include <QStringList>

class QWidget;

// The one entry the application library exports; the host calls it once the engine runs.
// The application builds its root view into the given window.
struct AppEntryArgs
{
    QWidget *window = nullptr;
    QStringList arguments;
};

using AppEntryFunction = void (*)(const AppEntryArgs &);

inline constexpr char appEntrySymbol[] = "stellwick_app_entry";
