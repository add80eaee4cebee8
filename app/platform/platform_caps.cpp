/*
 * Settles once whether the process runs in the phone form or a desktop form, and words the
 * platform's names accordingly. The form is packed into one atomic int: the first question reads
 * the environment, later ones just load the number. Texts that vary ask desktopOs(), directly or
 * through the header's helpers, so they agree with one another. The test hook can replace the form
 * at any time, and texts asked for afterwards follow it.
 */
#include "platform/platform_caps.h"

#include <atomic>

namespace {

// -1 while unread; 0 for the phone form; 1 + the DesktopOs value for the desktop form.
constexpr int unread = -1;
constexpr int phoneForm = 0;
std::atomic<int> formCode{unread};

// The added 1 keeps a system whose enum value is 0 apart from the phone form: it becomes code 1,
// and desktopOs() takes the 1 off again.
int codeFor(std::optional<DesktopOs> desktop)
{
    return desktop ? 1 + int(*desktop) : phoneForm;
}

int form()
{
    int code = formCode.load();
    if (code != unread)
        return code;
    const int read = codeFor(
        qEnvironmentVariableIsSet(PlatformCaps::testVariable) ? std::nullopt : std::optional(PlatformCaps::hostOs()));
    // A concurrent first read or a test hook that came first wins.
    formCode.compare_exchange_strong(code, read);
    // Loaded again because read is not the form in force when the exchange lost.
    return formCode.load();
}

} // namespace

bool PlatformCaps::underTest()
{
    return form() == phoneForm;
}

std::optional<DesktopOs> PlatformCaps::desktopOs()
{
    const int code = form();
    return code == phoneForm ? std::nullopt : std::optional(DesktopOs(code - 1));
}

DesktopOs PlatformCaps::hostOs()
{
#if defined(Q_OS_WIN)
    return DesktopOs::windows;
#elif defined(Q_OS_MACOS)
    return DesktopOs::macos;
#else
    return DesktopOs::linux;
#endif
}

QString PlatformCaps::serverPlatform()
{
    const std::optional<DesktopOs> os = desktopOs();
    return os ? enumText(*os) : QStringLiteral("android");
}

QString PlatformCaps::osName()
{
    const std::optional<DesktopOs> os = desktopOs();
    if (!os)
        return QStringLiteral("Android");
    switch (*os) {
    case DesktopOs::windows:
        return QStringLiteral("Windows");
    case DesktopOs::macos:
        return QStringLiteral("macOS");
    case DesktopOs::linux:
        return QStringLiteral("Linux");
    }
    // Reached only by a value that matches no case above; the text is then null.
    return {};
}

QString PlatformCaps::startAtLoginLabel()
{
    const std::optional<DesktopOs> os = desktopOs();
    if (!os)
        return QStringLiteral("Start automatically");
    switch (*os) {
    case DesktopOs::windows:
        return QStringLiteral("Start with Windows");
    case DesktopOs::macos:
        return QStringLiteral("Open at login");
    case DesktopOs::linux:
        return QStringLiteral("Start when I log in");
    }
    return {};
}

QString PlatformCaps::deviceNoun()
{
    return isDesktop() ? QStringLiteral("computer") : QStringLiteral("phone");
}

QString PlatformCaps::programNoun()
{
    return isWindowsDesktop() || isLinuxDesktop() ? QStringLiteral("programs") : QStringLiteral("apps");
}

QString PlatformCaps::trayName()
{
    return QStringLiteral("tray");
}

void PlatformCaps::forceFormForTests(std::optional<DesktopOs> desktop)
{
    // A plain store, unlike the exchange in form(), so it also replaces a form that was already
    // read.
    formCode.store(codeFor(desktop));
}
