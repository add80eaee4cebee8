#pragma once

#include <QString>

// Fixed texts the account service gives the sign-in screens from more than one road.
namespace auth_texts {

inline QString somethingWrong()
{
    return QStringLiteral("Something went wrong. Please try again.");
}
inline QString noInternet()
{
    return QStringLiteral("No internet connection. Please check your network and try again.");
}

} // namespace auth_texts
