#pragma once

#include "platform/desktop_os.h"

#include <optional>
#include <QString>

// Which form the program runs in and how it speaks of the platform. The phone form is taken
// whenever the environment holds UI_TEST (whatever its value); that is read once per process.
class PlatformCaps final
{
public:
    PlatformCaps() = delete;

    static inline const char *const testVariable = "UI_TEST";

    // The process runs in the phone form.
    static bool underTest();
    // None in the phone form; otherwise the desktop system the program runs on.
    static std::optional<DesktopOs> desktopOs();
    // The desktop system of this build, whatever the form.
    static DesktopOs hostOs();

    static bool isDesktop() { return desktopOs().has_value(); }
    static bool isWindowsDesktop() { return desktopOs() == DesktopOs::windows; }
    static bool isMacDesktop() { return desktopOs() == DesktopOs::macos; }
    static bool isLinuxDesktop() { return desktopOs() == DesktopOs::linux; }
    // The cloud identity and document store exist only in the phone form.
    static bool hasFirebase() { return !isDesktop(); }
    // The ads client exists only in the phone form.
    static bool hasAds() { return !isDesktop(); }

    static QString serverPlatform();
    static QString osName();
    static QString startAtLoginLabel();
    static QString deviceNoun();
    static QString programNoun();
    static QString trayName();

    // Test hook: fixes the form before (or instead of) reading the environment; none is the
    // phone form, a system is the desktop form on that system.
    static void forceFormForTests(std::optional<DesktopOs> desktop);
};
