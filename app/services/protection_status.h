#pragma once

#include "change_notifier.h"

#include <QCoro/QCoroTask>

// What the phone-protection screens listen to; re-checks when the application comes back to the
// foreground. There is nothing to read in this system, so a check changes nothing.
class ProtectionStatus final : public ChangeNotifier
{
    Q_OBJECT
    Q_DISABLE_COPY_MOVE(ProtectionStatus)

public:
    static ProtectionStatus &instance();

    QCoro::Task<void> refresh();

private:
    ProtectionStatus();
};
