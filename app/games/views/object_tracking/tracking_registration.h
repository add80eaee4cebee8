#pragma once

// Puts the object-tracking game in the game registry.
void registerTrackingGame();
