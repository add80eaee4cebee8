#pragma once

#include <QCoro/QCoroTask>
#include <QStringList>

class NativePlatformService;
class QWidget;
class VorezController;

// The gate every start of blocking awaits. Both forms answer true at once: the desktop engine runs
// in process and the phone stand-in reports both permissions on.
QCoro::Task<bool> ensureBlockingPermissions(VorezController &controller);

// Usage access and display over other apps, read from the blocking service; where one is off, the
// setup sheet walks the user through the settings pages.
struct ProtectionPermissions
{
    // True at once when both are on; else the sheet, true only when it closed with both on. A
    // context that is gone by then gets false.
    static QCoro::Task<bool> request(QWidget *context, NativePlatformService &native);
    // The sheet in its paused wording, naming the apps that can be opened now; nothing when both
    // are on. The sheet's answer is not used.
    static QCoro::Task<void> showPaused(QWidget *context, NativePlatformService &native, QString pausedText);
};

// Names the apps left unprotected while blocking is paused.
QString pausedAppsText(const QStringList &names, bool allApps = false);
