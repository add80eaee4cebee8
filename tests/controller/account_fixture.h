#pragma once

#include "controller_fixture.h"
#include "json.h"

#include <QString>

// The state object with a signed-in account: the local store loaded, the state object as the
// account service's host, and helpers for the account's profile and notes folder.
class AccountFixture : public ControllerFixture
{
protected:
    void SetUp() override;

    // Signs in at the back end and adopts the account as the sign-in screens do; gives its record.
    Json adoptAccount(const QString &email = QStringLiteral("ada@example.com"));
    // Waits until the notes store of the signed-in account is open.
    void waitForNotes();
    QString notesFolderOf(const QString &accountId) const;
    // The local store document as it stands in the settings store.
    static Json storedDocument();
};
