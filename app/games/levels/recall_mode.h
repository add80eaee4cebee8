#pragma once

#include <QString>

// What the items of a word-recall level are.
enum class RecallMode { words, pictures, lookalike };

QString label(RecallMode mode);
// Shown on the intro card of the level that brings the mode first; empty for words.
QString rule(RecallMode mode);
QString memberName(RecallMode mode);
