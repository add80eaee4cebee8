#pragma once

#include <QString>

// The new-rule line of a campaign level whose tries bring more surprise twists than those of any
// level before it (1 or more).
QString trySurpriseRule(int surpriseCount);
