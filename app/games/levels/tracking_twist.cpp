/*
 * Turns a twist into its member name, a text looked up by enum value.
 */
#include "games/levels/tracking_twist.h"

#include <QStringView>

namespace {

// Stands in the order of the enum's members, because the enum value is the index: blink is 1 and
// gives the second name.
constexpr QStringView names[] = {u"speedSurge", u"blink", u"decoyFlash"};

} // namespace

QString memberName(TrackingTwist twist)
{
    return names[static_cast<int>(twist)].toString();
}
