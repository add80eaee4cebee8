#pragma once

// Puts the word-recall game in the game registry.
void registerWordRecallGame();
