/*
 * Answers questions about a game from one compile-time table. Lookups by game index straight into
 * it, while a lookup by name scans the rows. Both rest on the rows standing in enumeration order,
 * which is checked at compile time.
 */
#include "models/cognitive_game_type.h"

#include <QStringView>

namespace {

// The views point at string literals, which live as long as the program, so a row owns no text and
// the accessors copy it out.
struct GameRow
{
    CognitiveGameType type;
    QStringView name;
    QStringView displayName;
    QStringView code;
    CognitiveDomain domain;
};

using D = CognitiveDomain;
using G = CognitiveGameType;

// One table serves names both ways and every derived property; rows follow the enumeration order.
constexpr std::array<GameRow, 13> gameRows{{
    {G::memoryGrid, u"memoryGrid", u"Memory Grid", u"M01", D::memory},
    {G::reactionTest, u"reactionTest", u"Reaction Test", u"S01", D::speed},
    {G::stroop, u"stroop", u"Stroop Test", u"F02", D::vorez},
    {G::digitSpan, u"digitSpan", u"Digit Span", u"M02", D::memory},
    {G::mentalMath, u"mentalMath", u"Mental Math", u"MAT01", D::logic},
    {G::logicPatterns, u"logicPatterns", u"Logic Patterns", u"L01", D::logic},
    {G::schulteTable, u"schulteTable", u"Schulte Table", u"F09", D::speed},
    {G::flanker, u"flanker", u"Arrow Vorez", u"F10", D::vorez},
    {G::objectTracking, u"objectTracking", u"Object Tracking", u"F11", D::vorez},
    {G::sart, u"sart", u"Sustained Attention", u"F12", D::vorez},
    {G::stellwickConnections, u"stellwickConnections", u"Stellwick Connections", u"L10", D::logic},
    {G::wordRecall, u"wordRecall", u"Memory Test", u"M03", D::memory},
    {G::nBack, u"nBack", u"N-Back", u"F13", D::vorez},
}};

// Fails the build if a row is misplaced. A forgotten row fails too: the array fills the gap at its
// end with zeroed rows, whose type 0 does not match their index.
constexpr bool rowsFollowEnumeration()
{
    for (std::size_t i = 0; i < gameRows.size(); ++i) {
        if (std::size_t(gameRows[i].type) != i)
            return false;
    }
    return true;
}
static_assert(rowsFollowEnumeration());

// The enumerator's value is the row index, with no bounds check, so only declared members may be
// passed.
const GameRow &gameRowOf(CognitiveGameType type)
{
    return gameRows[std::size_t(type)];
}

} // namespace

const std::array<CognitiveGameType, 13> &allCognitiveGameTypes()
{
    // Filled from the table on the first call, then shared by later callers.
    static const std::array<CognitiveGameType, 13> types = [] {
        std::array<CognitiveGameType, 13> out{};
        for (std::size_t i = 0; i < gameRows.size(); ++i)
            out[i] = gameRows[i].type;
        return out;
    }();
    return types;
}

QString memberName(CognitiveGameType type)
{
    return gameRowOf(type).name.toString();
}

// The comparison is case-sensitive: "nBack" is found, "nback" is not.
std::optional<CognitiveGameType> cognitiveGameTypeFromName(const QString &name)
{
    for (const GameRow &row : gameRows) {
        if (row.name == name)
            return row.type;
    }
    return std::nullopt;
}

QString displayName(CognitiveGameType type)
{
    return gameRowOf(type).displayName.toString();
}

QString code(CognitiveGameType type)
{
    return gameRowOf(type).code.toString();
}

CognitiveDomain domainOf(CognitiveGameType type)
{
    return gameRowOf(type).domain;
}
