/*
 * Holds the word puzzles as one constant table, built on the first call and handed out by
 * reference from then on. Each puzzle is four groups, and each group pairs a title with four
 * words, so a puzzle carries sixteen words. A group's place within its puzzle and a puzzle's place
 * within the table both carry meaning for callers, so reordering rows changes what is shown even
 * though no text changes.
 */
#include "data/connections_puzzles.h"

using namespace Qt::StringLiterals;

// The count of 12 is part of the return type, so adding a puzzle means changing it here, in the
// static below and in the header. An extra row alone does not compile, while a dropped row does
// compile and leaves an empty puzzle at the end.
const std::array<ConnectionsPuzzle, 12> &connectionsPuzzles()
{
    // Some words suit a second title in their own puzzle, and only the full split into fours
    // settles them. In the first puzzle PYTHON could be a snake, RUBY a gemstone and JAVA a
    // coffee, yet without them SWIFT would stand alone. In the number puzzle 16 is also a power of
    // 2, but moving it would leave the squares with three words. When editing a row, keep four
    // words per group and check that such a split still works. Words may recur across puzzles, as
    // MOON and KITE do.
    static const std::array<ConnectionsPuzzle, 12> puzzles{
        ConnectionsPuzzle{{{
            {u"Coffee drinks"_s, {u"ESPRESSO"_s, u"LATTE"_s, u"MOCHA"_s, u"AMERICANO"_s}},
            {u"Snakes"_s, {u"COBRA"_s, u"VIPER"_s, u"MAMBA"_s, u"BOA"_s}},
            {u"Gemstones"_s, {u"OPAL"_s, u"JADE"_s, u"PEARL"_s, u"TOPAZ"_s}},
            {u"Programming languages"_s, {u"PYTHON"_s, u"RUBY"_s, u"SWIFT"_s, u"JAVA"_s}},
        }}},
        ConnectionsPuzzle{{{
            {u"Units of time"_s, {u"SECOND"_s, u"MINUTE"_s, u"HOUR"_s, u"DAY"_s}},
            {u"Card games"_s, {u"POKER"_s, u"BRIDGE"_s, u"RUMMY"_s, u"SNAP"_s}},
            {u"Keyboard keys"_s, {u"SHIFT"_s, u"ENTER"_s, u"SPACE"_s, u"TAB"_s}},
            {u"___BALL"_s, {u"FOOT"_s, u"BASKET"_s, u"HAND"_s, u"SNOW"_s}},
        }}},
        ConnectionsPuzzle{{{
            {u"Multiples of 10"_s, {u"20"_s, u"30"_s, u"40"_s, u"50"_s}},
            {u"Prime numbers"_s, {u"11"_s, u"13"_s, u"17"_s, u"19"_s}},
            {u"Perfect squares"_s, {u"16"_s, u"25"_s, u"36"_s, u"49"_s}},
            {u"Powers of 2"_s, {u"8"_s, u"32"_s, u"128"_s, u"512"_s}},
        }}},
        ConnectionsPuzzle{{{
            {u"Weather"_s, {u"RAIN"_s, u"SNOW"_s, u"HAIL"_s, u"FOG"_s}},
            {u"Joints of the body"_s, {u"KNEE"_s, u"ELBOW"_s, u"WRIST"_s, u"ANKLE"_s}},
            {u"Fruits"_s, {u"APPLE"_s, u"MANGO"_s, u"GRAPE"_s, u"LEMON"_s}},
            {u"Rainbow colors"_s, {u"RED"_s, u"ORANGE"_s, u"YELLOW"_s, u"VIOLET"_s}},
        }}},
        ConnectionsPuzzle{{{
            {u"Sleep words"_s, {u"DREAM"_s, u"NAP"_s, u"SNOOZE"_s, u"DOZE"_s}},
            {u"Brain parts"_s, {u"CORTEX"_s, u"NEURON"_s, u"SYNAPSE"_s, u"LOBE"_s}},
            {u"Bee words"_s, {u"DRONE"_s, u"WORKER"_s, u"HIVE"_s, u"HONEY"_s}},
            {u"Chess pieces"_s, {u"KING"_s, u"QUEEN"_s, u"ROOK"_s, u"BISHOP"_s}},
        }}},
        ConnectionsPuzzle{{{
            {u"Sea creatures"_s, {u"SHARK"_s, u"WHALE"_s, u"OCTOPUS"_s, u"SQUID"_s}},
            {u"Musical instruments"_s, {u"GUITAR"_s, u"VIOLIN"_s, u"FLUTE"_s, u"DRUM"_s}},
            {u"Toys"_s, {u"KITE"_s, u"PUPPET"_s, u"YOYO"_s, u"DOLL"_s}},
            {u"Coding terms"_s, {u"ARRAY"_s, u"OBJECT"_s, u"STRING"_s, u"LOOP"_s}},
        }}},
        ConnectionsPuzzle{{{
            {u"Capital cities"_s, {u"PARIS"_s, u"TOKYO"_s, u"CAIRO"_s, u"LIMA"_s}},
            {u"Pasta"_s, {u"PENNE"_s, u"FUSILLI"_s, u"RAVIOLI"_s, u"LASAGNA"_s}},
            {u"Planets"_s, {u"MARS"_s, u"JUPITER"_s, u"NEPTUNE"_s, u"EARTH"_s}},
            {u"Greek letters"_s, {u"ALPHA"_s, u"BETA"_s, u"DELTA"_s, u"OMEGA"_s}},
        }}},
        ConnectionsPuzzle{{{
            {u"___LIGHT"_s, {u"SUN"_s, u"MOON"_s, u"FLASH"_s, u"SPOT"_s}},
            {u"___BOARD"_s, {u"KEY"_s, u"CARD"_s, u"SKATE"_s, u"SURF"_s}},
            {u"___WORK"_s, {u"HOME"_s, u"TEAM"_s, u"FRAME"_s, u"NET"_s}},
            {u"___TIME"_s, {u"BED"_s, u"LUNCH"_s, u"OVER"_s, u"SHOW"_s}},
        }}},
        ConnectionsPuzzle{{{
            {u"Desserts"_s, {u"CAKE"_s, u"PIE"_s, u"TART"_s, u"FUDGE"_s}},
            {u"Garden words"_s, {u"SEED"_s, u"SOIL"_s, u"ROOT"_s, u"RAKE"_s}},
            {u"Insects"_s, {u"ANT"_s, u"BEE"_s, u"MOTH"_s, u"BEETLE"_s}},
            {u"Software problems & fixes"_s, {u"BUG"_s, u"PATCH"_s, u"CRASH"_s, u"GLITCH"_s}},
        }}},
        ConnectionsPuzzle{{{
            {u"Directions"_s, {u"NORTH"_s, u"SOUTH"_s, u"EAST"_s, u"WEST"_s}},
            {u"Shapes"_s, {u"CIRCLE"_s, u"SQUARE"_s, u"TRIANGLE"_s, u"OVAL"_s}},
            {u"Non-prime numbers"_s, {u"FOUR"_s, u"SIX"_s, u"EIGHT"_s, u"NINE"_s}},
            {u"Prime numbers"_s, {u"TWO"_s, u"THREE"_s, u"FIVE"_s, u"SEVEN"_s}},
        }}},
        ConnectionsPuzzle{{{
            {u"Emotions"_s, {u"JOY"_s, u"FEAR"_s, u"ANGER"_s, u"CALM"_s}},
            {u"Kitchen tools"_s, {u"WHISK"_s, u"LADLE"_s, u"GRATER"_s, u"SPATULA"_s}},
            {u"Currencies"_s, {u"DOLLAR"_s, u"EURO"_s, u"YEN"_s, u"RUPEE"_s}},
            {u"Seasons"_s, {u"SPRING"_s, u"SUMMER"_s, u"AUTUMN"_s, u"WINTER"_s}},
        }}},
        ConnectionsPuzzle{{{
            {u"Dog breeds"_s, {u"POODLE"_s, u"BEAGLE"_s, u"HUSKY"_s, u"BOXER"_s}},
            {u"Sports"_s, {u"TENNIS"_s, u"GOLF"_s, u"RUGBY"_s, u"HOCKEY"_s}},
            {u"Things in the sky"_s, {u"STAR"_s, u"MOON"_s, u"KITE"_s, u"COMET"_s}},
            {u"Networking & web"_s, {u"SERVER"_s, u"ROUTER"_s, u"CACHE"_s, u"CLOUD"_s}},
        }}},
    };
    // The reference stays valid until the program's static objects are destroyed, so callers need
    // not copy the table.
    return puzzles;
}
