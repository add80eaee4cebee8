#pragma once

#include <QString>

// Build-time settings of the back end and the cloud identity service (CMake cache variables
// STELLWICK_BACKEND_URL, STELLWICK_TOKEN_HOST, STELLWICK_CLOUD_API_KEY).
namespace backend_build_settings {

// The back end's API base address; it ends in "/api".
inline QString baseUrl()
{
    return QStringLiteral(STELLWICK_BACKEND_URL);
}
// Scheme and host of the identity service's secure-token endpoint.
inline QString tokenHost()
{
    return QStringLiteral(STELLWICK_TOKEN_HOST);
}
// The cloud project's web API key; empty when the build has none.
inline QString cloudApiKey()
{
    return QStringLiteral(STELLWICK_CLOUD_API_KEY);
}

} // namespace backend_build_settings
