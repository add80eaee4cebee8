#pragma once

#include <QString>

// How generous the time limit of a Schulte level is.
enum class SchultePace { relaxed, steady, fast };

double factor(SchultePace pace);
QString memberName(SchultePace pace);
