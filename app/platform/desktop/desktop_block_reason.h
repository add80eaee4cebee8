#pragma once

#include <QString>

// Why the program in front is blocked; no reason means it is allowed.
enum class DesktopBlockReason { session, ruleSchedule, ruleUsage };

// "DesktopBlockReason." followed by the member name.
QString toString(DesktopBlockReason reason);
