#include "widgets/blocking_permissions.h"

using namespace Qt::StringLiterals;

QCoro::Task<bool> ensureBlockingPermissions(VorezController &controller)
{
    Q_UNUSED(controller);
    co_return true;
}

QString pausedAppsText(const QStringList &names, bool allApps)
{
    if (allApps)
        return u"All your apps"_s;
    switch (names.size()) {
    case 0:
        return u"Your blocked apps"_s;
    case 1:
        return names[0];
    case 2:
        return u"%1 and %2"_s.arg(names[0], names[1]);
    case 3:
        return u"%1, %2 and %3"_s.arg(names[0], names[1], names[2]);
    default:
        return u"%1, %2 and %3 more"_s.arg(names[0], names[1]).arg(names.size() - 2);
    }
}
