#pragma once

#include <QtGlobal>

// The one-shot event of a lost account. Each removal publishes a new one, numbered, so the
// notifier fires even when `byUser` repeats.
struct AccountRemoval
{
    bool byUser = false; // deleted from the settings, not reported gone
    quint64 number = 0; // which removal of this process

    static AccountRemoval next(bool byUser)
    {
        static quint64 count = 0;
        return AccountRemoval{byUser, ++count};
    }

    bool operator==(const AccountRemoval &) const = default;
};
