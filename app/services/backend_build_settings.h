#pragma once

#include <QString>
#include <QStringList>
#include <QtGlobal>

// Build-time settings of the back end and the cloud identity service (CMake cache variables
// STELLWICK_BACKEND_URL, STELLWICK_TOKEN_HOST, STELLWICK_CLOUD_API_KEY). The two addresses can be
// given in the environment under the same names instead, so a second stand-in back end on another
// port can serve a run beside one that holds the build's port.
namespace backend_build_settings {

// The back end's API base address; it ends in "/api".
inline QString baseUrl()
{
    return qEnvironmentVariable("STELLWICK_BACKEND_URL", QStringLiteral(STELLWICK_BACKEND_URL));
}
// Scheme and host of the identity service's secure-token endpoint.
inline QString tokenHost()
{
    return qEnvironmentVariable("STELLWICK_TOKEN_HOST", QStringLiteral(STELLWICK_TOKEN_HOST));
}
// The cloud project's web API key; empty when the build has none.
inline QString cloudApiKey()
{
    return QStringLiteral(STELLWICK_CLOUD_API_KEY);
}

// The domains under which the account service gives accounts without a real address a synthetic
// one: phone-number accounts, then every other kind.
inline QStringList placeholderEmailDomains()
{
    return {QStringLiteral("phone.stellwick.app"), QStringLiteral("users.stellwick.app")};
}
// Scheme and host of the app's store page.
inline QString storePageHost()
{
    return QStringLiteral("https://play.google.com");
}
// Google's "G" logo on its static image host, for avatars of Google accounts.
inline QString googleLogoUrl()
{
    return QStringLiteral("https://www.gstatic.com/images/branding/product/2x/googleg_48dp.png");
}

} // namespace backend_build_settings
