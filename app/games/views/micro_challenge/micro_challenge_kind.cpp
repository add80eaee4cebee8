/*
 * Lists the three puzzle kinds and maps each to its texts, accent colour and the game type its
 * result is recorded as; both functions are plain lookups without state.
 */
#include "games/views/micro_challenge/micro_challenge_kind.h"

using namespace Qt::StringLiterals;

const std::array<MicroChallengeKind, 3> &allMicroChallengeKinds()
{
    static constexpr std::array<MicroChallengeKind, 3> kinds{
        MicroChallengeKind::colorClash, MicroChallengeKind::quickMath, MicroChallengeKind::flashRecall};
    return kinds;
}

MicroChallengeKindInfo info(MicroChallengeKind kind)
{
    switch (kind) {
    case MicroChallengeKind::colorClash:
        return {u"colorClash"_s, u"Color Clash"_s, u"MC1"_s, CognitiveGameType::stroop, 0xFFA855F7,
            u"Tap the FONT COLOR, not the word"_s};
    case MicroChallengeKind::quickMath:
        return {u"quickMath"_s, u"Quick Math"_s, u"MC2"_s, CognitiveGameType::mentalMath, 0xFFF59E0B,
            u"Pick the right answer fast"_s};
    // Leaves the switch so that the return below closes the function on every path.
    case MicroChallengeKind::flashRecall:
        break;
    }
    return {u"flashRecall"_s, u"Flash Recall"_s, u"MC3"_s, CognitiveGameType::memoryGrid, 0xFF06B6D4,
        u"Memorise the tiles, then tap them"_s};
}
