#pragma once

#include <optional>
#include <QString>

// A cloud identity offered to the back end in exchange for a session.
struct FirebaseIdentity
{
    QString authProvider; // "google", "phone" or "email"
    QString firebaseUid;
    QString idToken;
    std::optional<QString> email;
    std::optional<QString> name;
    std::optional<QString> avatarUrl;
    std::optional<QString> phoneNumber;
};
