#pragma once

#include "models/blocking_rule.h"
#include "platform/desktop/desktop_block_reason.h"
#include "platform/desktop/desktop_session.h"

#include <optional>
#include <QDateTime>
#include <QHash>
#include <QList>
#include <QSet>
#include <QString>
#include <QStringList>

// Decides whether the program in front must be blocked now, from the pushed session, the rules and
// the one emergency pass. Nothing is kept on disk: the state object pushes everything after a start.
class DesktopBlockPolicy final
{
public:
    // Programs never blocked and never counted toward the budget.
    static const QSet<QString> &exemptPrograms();
    static bool isExempt(const QString &id) { return exemptPrograms().contains(id); }

    const DesktopSession &session() const { return m_session; }
    const QList<BlockingRule> &rules() const { return m_rules; }
    const std::optional<QString> &passPackage() const { return m_passPackage; }
    qint64 passUntil() const { return m_passUntil; }

    // Replaces the session; rules and the pass stay.
    void applySession(DesktopSession session);
    // Clears the session and the pass; the rules only when asked.
    void clearSession(bool clearRules);
    void setRules(QList<BlockingRule> rules);
    // One pass at a time: a new grant replaces the previous one.
    void grantPass(const QString &id, qint64 untilMs);
    // The caller's ids are lower-case already.
    bool isPassed(const QStringList &ids, qint64 nowMs) const;

    std::optional<DesktopBlockReason> reasonFor(const QString &firstId, const QDateTime &now,
        const QStringList &furtherIds, const QHash<QString, int> &usageMinutes) const;

private:
    DesktopSession m_session;
    QList<BlockingRule> m_rules;
    // Lower-cased program id -> positions of its rules, ascending; rules are many, a program's few.
    QHash<QString, QList<int>> m_rulesByProgram;
    std::optional<QString> m_passPackage;
    qint64 m_passUntil = 0;
};
