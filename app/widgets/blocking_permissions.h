#pragma once

#include <QCoro/QCoroTask>
#include <QStringList>

class VorezController;

// The gate every start of blocking awaits. Both forms answer true at once: the desktop engine runs
// in process and the phone stand-in reports both permissions on.
QCoro::Task<bool> ensureBlockingPermissions(VorezController &controller);

// Names the apps left unprotected while blocking is paused.
QString pausedAppsText(const QStringList &names, bool allApps = false);
