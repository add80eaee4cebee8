#pragma once

#include <QString>

// Twists of a word-recall try; the order is also the order of every scan over them.
enum class RecallTwist { oneByOne, inOrder, interference };

inline constexpr RecallTwist allRecallTwists[]
    = {RecallTwist::oneByOne, RecallTwist::inOrder, RecallTwist::interference};

QString label(RecallTwist twist);
QString rule(RecallTwist twist);
QString memberName(RecallTwist twist);
