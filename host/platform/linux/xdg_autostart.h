#pragma once

#include <QString>

// Launch at sign-in as an XDG autostart entry that starts this executable with --minimized.
class XdgAutostart final
{
public:
    static QString entryPath();
    // The entry's text for this executable; empty when the path is empty.
    static QString entryText(const QString &executable);
    static bool enable();
    // A missing entry counts as removed.
    static bool disable();
    static bool isEnabled();
};
