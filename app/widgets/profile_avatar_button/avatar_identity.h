#pragma once

#include "models/user_profile.h"

#include <optional>
#include <QString>

class VorezController;

// What an account picture shows: the name for the initials, the photo address and whether the
// account takes the Google look.
struct AvatarIdentity
{
    std::optional<QString> name;
    std::optional<QString> photo;
    bool google = false;

    // From the state object's profile and the cloud identity.
    static AvatarIdentity of(const VorezController &controller);
    // The profile's photo address, else the identity's; none when both are blank.
    static std::optional<QString> photoAddress(
        const std::optional<UserProfile> &user, const std::optional<QString> &identityPhoto);
    // A Google sign-in, or a photo kept by Google.
    static bool googleLook(bool googleUser, const std::optional<QString> &photo);

    bool operator==(const AvatarIdentity &) const = default;
};
