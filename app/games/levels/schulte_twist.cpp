/*
 * Turns a Schulte twist into its member name through an array indexed by the enum value, so both
 * must keep the same order.
 */
#include "games/levels/schulte_twist.h"

#include <QStringView>

namespace {

constexpr QStringView schulteTwistNames[] = {u"countDown", u"colorNoise", u"rotated", u"reshuffle"};

} // namespace

QString memberName(SchulteTwist twist)
{
    return schulteTwistNames[static_cast<int>(twist)].toString();
}
