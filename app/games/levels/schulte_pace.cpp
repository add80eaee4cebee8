/*
 * Gives a Schulte pace its time factor and its name from one constant table indexed by the enum
 * value.
 */
#include "games/levels/schulte_pace.h"

#include <QStringView>

namespace {

struct PaceData
{
    QStringView name;
    double factor;
};

// Row order must match the enum. A 4×4 numbers grid up to level 20 gets 36 s relaxed, 29 s steady
// and 24 s fast.
constexpr PaceData paces[] = {
    {u"relaxed", 2.0},
    {u"steady", 1.6},
    {u"fast", 1.3},
};

} // namespace

double factor(SchultePace pace)
{
    return paces[static_cast<int>(pace)].factor;
}

QString memberName(SchultePace pace)
{
    return paces[static_cast<int>(pace)].name.toString();
}
