#pragma once

// Puts the quiz level game in the game registry for the mental-maths and logic-pattern campaigns.
void registerQuizLevelGames();
