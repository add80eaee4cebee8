#pragma once

class QWidget;

// Removes the game's route; leaving before the end of a run records nothing.
void closeGame(QWidget *game);
