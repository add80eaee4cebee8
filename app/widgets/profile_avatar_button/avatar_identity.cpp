/*
 * Works out what an account picture shows from the controller's profile and the sign-in service.
 * The photo is settled first, because the Google look is then judged on the address really chosen,
 * not on one that was passed over.
 */
#include "widgets/profile_avatar_button/avatar_identity.h"

#include "services/auth_service.h"
#include "state/vorez_controller.h"

AvatarIdentity AvatarIdentity::of(const VorezController &controller)
{
    const std::optional<UserProfile> user = controller.user();
    const AuthService &auth = AuthService::instance();
    AvatarIdentity identity;
    // With no profile the name stays unset, though the sign-in identity may still supply a photo.
    if (user)
        identity.name = user->name;
    identity.photo = photoAddress(user, auth.photoURL());
    identity.google = googleLook(auth.isGoogleUser(), identity.photo);
    return identity;
}

std::optional<QString> AvatarIdentity::photoAddress(
    const std::optional<UserProfile> &user, const std::optional<QString> &identityPhoto)
{
    // An address of spaces alone counts as missing, so it falls through to the identity's photo
    // instead of hiding it.
    if (user && user->avatarUrl) {
        const QString own = user->avatarUrl->trimmed();
        if (!own.isEmpty())
            return own;
    }
    if (identityPhoto) {
        const QString other = identityPhoto->trimmed();
        if (!other.isEmpty())
            return other;
    }
    return std::nullopt;
}

bool AvatarIdentity::googleLook(bool googleUser, const std::optional<QString> &photo)
{
    // Another kind of sign-in still gets the look when its photo address contains one of these
    // names; with no photo the sign-in alone decides.
    return googleUser
        || (photo
            && (photo->contains(QStringLiteral("googleusercontent.com"))
                || photo->contains(QStringLiteral("google.com"))));
}
