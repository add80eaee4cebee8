/*
 * Holds the fixed item texts that word-recall rounds draw from: plain words, picture names and
 * groups of similar words. A list is built on the first call of its function and lives until the
 * program ends, so callers share one read-only copy by reference. The order of the entries matters
 * to callers that pick by index, since moving an entry changes what the same index gives.
 */
#include "games/levels/recall_items.h"

using namespace Qt::StringLiterals;

// The function-local static is set up once, even if two threads make the first call together. The
// entries are distinct, so two different positions give two different words.
const QStringList &recallWords()
{
    static const QStringList words{u"QUANTUM"_s, u"NEBULA"_s, u"SYNAPSE"_s, u"HORIZON"_s, u"CRYSTAL"_s, u"VELOCITY"_s,
        u"ORBIT"_s, u"TITANIUM"_s, u"ECLIPSE"_s, u"PARADOX"_s, u"SPECTRUM"_s, u"MATRIX"_s, u"HARMONY"_s, u"PYRAMID"_s,
        u"SUMMIT"_s, u"CASCADE"_s, u"VALIANT"_s, u"RADIANT"_s, u"ZENITH"_s, u"GALAXY"_s, u"GENESIS"_s, u"CIRCUIT"_s,
        u"COMPASS"_s, u"FORTUNE"_s, u"GLACIER"_s, u"MAGNET"_s, u"NETWORK"_s, u"OCTAVE"_s, u"PHOENIX"_s, u"RHYTHM"_s,
        u"SOLAR"_s, u"TACTIC"_s, u"VECTOR"_s, u"WISDOM"_s, u"YIELD"_s, u"BLAZE"_s, u"CIPHER"_s, u"DELTA"_s, u"ENERGY"_s,
        u"FLUX"_s, u"GRAVITY"_s, u"HELIX"_s, u"IONIC"_s, u"MEADOW"_s, u"LANTERN"_s, u"HARBOR"_s, u"VELVET"_s,
        u"PEPPER"_s, u"JUNGLE"_s, u"KETTLE"_s, u"MIRROR"_s, u"PUZZLE"_s, u"SADDLE"_s, u"TUNNEL"_s, u"WALNUT"_s,
        u"ANCHOR"_s};
    return words;
}

// The names are lower case while the word lists are upper case, so anchor here and ANCHOR in
// recallWords() are unequal as strings.
const QStringList &recallPictureNames()
{
    static const QStringList names{u"star"_s, u"heart"_s, u"home"_s, u"car"_s, u"plane"_s, u"bike"_s, u"boat"_s,
        u"train"_s, u"sun"_s, u"moon"_s, u"cloud"_s, u"umbrella"_s, u"tree"_s, u"flower"_s, u"paw"_s, u"music"_s,
        u"camera"_s, u"phone"_s, u"book"_s, u"key"_s, u"lock"_s, u"bell"_s, u"gift"_s, u"cake"_s, u"coffee"_s,
        u"pizza"_s, u"cart"_s, u"anchor"_s, u"rocket"_s, u"bolt"_s, u"fire"_s, u"drop"_s, u"leaf"_s, u"globe"_s,
        u"clock"_s, u"trophy"_s, u"flag"_s, u"bulb"_s, u"headphones"_s, u"ball"_s};
    return names;
}

// No word stands in two groups, so a word leads back to exactly one group. For the target STONE
// the lookalikes are STORE, STOVE and STOLE. A new group keeps this true only if it repeats none
// of the 80 words listed.
const QList<QStringList> &recallLookalikeGroups()
{
    static const QList<QStringList> groups{
        {u"PLANET"_s, u"PLANE"_s, u"PLANT"_s, u"PLANK"_s},
        {u"STONE"_s, u"STORE"_s, u"STOVE"_s, u"STOLE"_s},
        {u"BRAIN"_s, u"TRAIN"_s, u"DRAIN"_s, u"GRAIN"_s},
        {u"LIGHT"_s, u"NIGHT"_s, u"SIGHT"_s, u"TIGHT"_s},
        {u"CLOCK"_s, u"BLOCK"_s, u"FLOCK"_s, u"CLOAK"_s},
        {u"SHORE"_s, u"SHARE"_s, u"SHAPE"_s, u"SHADE"_s},
        {u"WATER"_s, u"WAFER"_s, u"WAGER"_s, u"LATER"_s},
        {u"MOUSE"_s, u"HOUSE"_s, u"HORSE"_s, u"NOISE"_s},
        {u"CROWN"_s, u"CROWD"_s, u"BROWN"_s, u"CLOWN"_s},
        {u"BREAD"_s, u"BREAK"_s, u"BEARD"_s, u"BROAD"_s},
        {u"SPARK"_s, u"SPACE"_s, u"SPADE"_s, u"SPARE"_s},
        {u"FLAME"_s, u"FRAME"_s, u"BLAME"_s, u"FLAKE"_s},
        {u"GLASS"_s, u"GRASS"_s, u"CLASS"_s, u"BRASS"_s},
        {u"SNAKE"_s, u"SNACK"_s, u"STAKE"_s, u"SHAKE"_s},
        {u"CHAIR"_s, u"CHAIN"_s, u"CHARM"_s, u"CHART"_s},
        {u"MONEY"_s, u"HONEY"_s, u"MONKEY"_s, u"MONDAY"_s},
        {u"TOWER"_s, u"POWER"_s, u"LOWER"_s, u"TOWEL"_s},
        {u"RIVER"_s, u"LIVER"_s, u"RIDER"_s, u"RIVET"_s},
        {u"CANDLE"_s, u"HANDLE"_s, u"CRADLE"_s, u"CANDID"_s},
        {u"BOTTLE"_s, u"BATTLE"_s, u"BOTTOM"_s, u"BUTTON"_s},
    };
    return groups;
}
