#pragma once

#include <QString>

// A session length as the Home page and the start dialog word it: "25 min", "1 hr",
// "1 hr 30 min", "2 hr".
QString lengthLabel(int minutes);
