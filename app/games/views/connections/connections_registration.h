#pragma once

// Puts the daily word puzzle in the game registry.
void registerConnectionsGame();
