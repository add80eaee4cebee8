#pragma once

#include "models/vorez_session.h"
#include "services/rule_block_status.h"

#include <optional>

// What blocks an intercepted program at this moment, derived afresh at every build of the block
// screen and stored nowhere.
struct BlockSituation
{
    enum class Mode { session, rule, plain };

    std::optional<VorezSession> session;
    qint64 countdownSeconds = 0;
    std::optional<RuleBlockStatus> rule; // kept only while it blocks
    bool ruleOnly = false; // a rule blocks and no session is effectively active
    Mode mode = Mode::plain;

    // remainingSeconds is the session's own countdown, used when the program is not one of its apps.
    static BlockSituation of(std::optional<VorezSession> session, qint64 remainingSeconds,
        const RuleBlockStatus &ruleStatus, const QString &package);

    bool isUsageLimitBlock() const;
    bool isScheduleBlock() const;
    // Whole minutes since the session began.
    qint64 minutesDone(qint64 nowMs) const;
    // The line under the title.
    QString explanation(qint64 nowMs) const;

    // The phone layout's line under the app's name, and its badge while no rule-only block holds.
    QString phoneStatusLine() const;
    QString phoneBadge() const;
};

// "0m", "45m", "1h", "1h 1m".
QString formatRuleMinutes(int minutes);
