#pragma once

// Puts the adaptive tests (digit span, reaction, Stroop, flanker, n-back, sustained attention) in
// the game registry, so the hub, the daily challenge and the feed open them.
void registerAdaptiveGames();
