#pragma once

#include <array>
#include <QString>
#include <QStringList>

// One hidden group of the daily word puzzle: its title and its four words in capitals.
struct ConnectionsGroup
{
    QString name;
    QStringList words;
};

// A group's place (0 to 3) fixes its colour and its square in the share text. No word belongs
// to two groups of one puzzle.
struct ConnectionsPuzzle
{
    std::array<ConnectionsGroup, 4> groups;
};

// The twelve puzzles, taken in turn by the day number.
const std::array<ConnectionsPuzzle, 12> &connectionsPuzzles();
