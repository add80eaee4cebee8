/*
 * Gives a Schulte mode its time factor and its name from one constant table indexed by the enum
 * value.
 */
#include "games/levels/schulte_mode.h"

#include <QStringView>

namespace {

struct ModeData
{
    QStringView name;
    double factor;
};

// Row order must match the enum, or a mode takes its neighbour's factor. A relaxed 4×4 grid at an
// early level gets 36 s with numbers and 44 s with letters.
constexpr ModeData modes[] = {
    {u"numbers", 1.0},
    {u"letters", 1.2},
    {u"numberLetter", 1.5},
    {u"redBlack", 1.7},
};

} // namespace

double factor(SchulteMode mode)
{
    return modes[static_cast<int>(mode)].factor;
}

QString memberName(SchulteMode mode)
{
    return modes[static_cast<int>(mode)].name.toString();
}
