#include "games/levels/schulte_twist.h"

#include <QStringView>

namespace {

constexpr QStringView names[] = {u"countDown", u"colorNoise", u"rotated", u"reshuffle"};

} // namespace

QString memberName(SchulteTwist twist)
{
    return names[static_cast<int>(twist)].toString();
}
