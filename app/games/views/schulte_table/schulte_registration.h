#pragma once

// Puts the Schulte-table game in the game registry.
void registerSchulteGame();
