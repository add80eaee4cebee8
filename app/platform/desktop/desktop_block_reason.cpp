/*
 * Gives each block reason a fixed, qualified text; ruleUsage breaks out to the final return, so
 * every path returns a value.
 */
#include "platform/desktop/desktop_block_reason.h"

QString toString(DesktopBlockReason reason)
{
    switch (reason) {
    case DesktopBlockReason::session:
        return QStringLiteral("DesktopBlockReason.session");
    case DesktopBlockReason::ruleSchedule:
        return QStringLiteral("DesktopBlockReason.ruleSchedule");
    case DesktopBlockReason::ruleUsage:
        break;
    }
    return QStringLiteral("DesktopBlockReason.ruleUsage");
}
