#pragma once

#include <optional>
#include <QString>

// What the back end did when asked to delete the account.
struct DeleteAccountResult
{
    bool deleted = false;
    QString firebaseSignIn = QStringLiteral("unknown"); // "deleted", "not_found", ... as told
    std::optional<QString> error; // a text to show
};
