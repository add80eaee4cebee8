#pragma once

// Puts the memory-grid game in the game registry.
void registerMemoryGridGame();
