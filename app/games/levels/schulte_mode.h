#pragma once

#include <QString>

// What the cells of a Schulte table hold and in which order they are tapped.
enum class SchulteMode { numbers, letters, numberLetter, redBlack };

// How much longer than plain numbers a mode is given on the time limit.
double factor(SchulteMode mode);
QString memberName(SchulteMode mode);
