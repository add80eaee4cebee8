/*
 * Decides whether a program, known by one or more ids, is blocked at a given moment, and why. The
 * setters store the session, the rules and the single pass; reasonFor then weighs them in a fixed
 * order: exemption, pass, session, rules. The first two end the search with no block, so they
 * outrank everything after them. Ids are lower-cased on the way in, because the lookups compare
 * them exactly.
 */
#include "platform/desktop/desktop_block_policy.h"

#include "models/saturating.h"

#include <algorithm>

namespace {

QSet<QString> buildExempt()
{
    // Windows shell first, then macOS bundle ids, then Linux desktop-shell processes; the host's own
    // executable and process names and the app's bundle id are among them.
    static const char *const ids[] = {"stellwick_app.exe", "explorer.exe", "taskmgr.exe", "applicationframehost.exe",
        "shellexperiencehost.exe", "startmenuexperiencehost.exe", "searchhost.exe", "searchapp.exe",
        "textinputhost.exe", "lockapp.exe", "logonui.exe", "consent.exe", "systemsettings.exe", "dwm.exe",
        "winlogon.exe", "sihost.exe", "ctfmon.exe", "com.orvindale.app", "com.apple.finder", "com.apple.dock",
        "com.apple.systemuiserver", "com.apple.loginwindow", "com.apple.systempreferences", "com.apple.settings",
        "com.apple.controlcenter", "com.apple.notificationcenterui", "com.apple.spotlight", "com.apple.activitymonitor",
        "com.apple.securityagent", "com.apple.screensaver.engine", "com.apple.screencaptureui",
        "com.apple.coreservices.uiagent", "com.apple.wallpaper.agent", "stellwick_app", "gnome-shell", "gjs",
        "plasmashell", "kwin_x11", "kwin_wayland", "krunner", "ksmserver", "xfce4-panel", "xfdesktop", "xfwm4",
        "cinnamon", "mate-panel", "budgie-panel", "lxpanel", "nautilus", "org.gnome.nautilus", "dolphin",
        "org.kde.dolphin", "thunar", "nemo", "caja", "pcmanfm", "gnome-control-center", "org.gnome.settings",
        "systemsettings", "gnome-system-monitor", "xorg", "xwayland", "gnome-screensaver",
        "polkit-gnome-authentication-agent-1", "xdg-desktop-portal-gnome"};
    // Entries must be lower-case, since reasonFor lower-cases ids before looking them up here.
    QSet<QString> set;
    for (const char *id : ids)
        set.insert(QString::fromLatin1(id));
    return set;
}

} // namespace

const QSet<QString> &DesktopBlockPolicy::exemptPrograms()
{
    static const QSet<QString> set = buildExempt();
    return set;
}

void DesktopBlockPolicy::applySession(DesktopSession session)
{
    m_session = std::move(session);
}

void DesktopBlockPolicy::clearSession(bool clearRules)
{
    m_session = DesktopSession();
    m_passPackage.reset();
    m_passUntil = 0;
    if (clearRules)
        setRules({});
}

void DesktopBlockPolicy::setRules(QList<BlockingRule> rules)
{
    m_rules = std::move(rules);
    // The index holds positions in m_rules, so both change together; old positions could name
    // other rules or run past the end.
    m_rulesByProgram.clear();
    for (int i = 0; i < m_rules.size(); ++i)
        m_rulesByProgram[m_rules.at(i).appPackageName.toLower()].append(i);
}

void DesktopBlockPolicy::grantPass(const QString &id, qint64 untilMs)
{
    m_passPackage = id.toLower();
    m_passUntil = untilMs;
}

bool DesktopBlockPolicy::isPassed(const QStringList &ids, qint64 nowMs) const
{
    // The pass ends exactly at m_passUntil: at that millisecond it no longer holds.
    return m_passPackage && nowMs < m_passUntil && ids.contains(*m_passPackage);
}

std::optional<DesktopBlockReason> DesktopBlockPolicy::reasonFor(const QString &firstId, const QDateTime &now,
    const QStringList &furtherIds, const QHash<QString, int> &usageMinutes) const
{
    // Duplicates are dropped so that no rule is gathered twice below.
    QStringList ids{firstId.toLower()};
    for (const QString &id : furtherIds) {
        const QString lower = id.toLower();
        if (!lower.isEmpty() && !ids.contains(lower))
            ids.append(lower);
    }
    // One exempt id is enough to spare the program, whatever its other ids are.
    if (std::any_of(ids.begin(), ids.end(), [](const QString &id) { return isExempt(id); }))
        return std::nullopt;

    const qint64 nowMs = now.toMSecsSinceEpoch();
    if (isPassed(ids, nowMs))
        return std::nullopt;

    if (m_session.isRunningAt(nowMs)) {
        for (const QString &id : ids) {
            if (!m_session.packages.contains(id))
                continue;
            const auto earlyEnd = m_session.appEarlyEndMs.constFind(id);
            // An app's early end counts back from the session's end: with expiresAt 10000 and an
            // early end of 3000, the session blocks it until 7000. After that the loop moves on to
            // the other ids, and the rules can still block it.
            if (earlyEnd == m_session.appEarlyEndMs.constEnd()
                || nowMs < saturating::sub(m_session.expiresAt, *earlyEnd))
                return DesktopBlockReason::session;
        }
    }

    QList<int> matching;
    for (const QString &id : ids)
        matching.append(m_rulesByProgram.value(id));
    if (matching.isEmpty())
        return std::nullopt;
    // Positions were gathered id by id; sorting restores the order of the rule list, so the first
    // active rule there gives the reason whichever id it matched.
    std::sort(matching.begin(), matching.end());

    int usage = 0;
    // The ids name one program, so the largest count stands for its usage; adding them up could
    // count the same minutes twice.
    for (const QString &id : ids)
        usage = std::max(usage, usageMinutes.value(id, 0));
    for (int index : matching) {
        const BlockingRule &rule = m_rules.at(index);
        // A rule that is active while its schedule is not must be active through usage, hence the
        // second reason; when both hold, the schedule is reported.
        if (rule.isActiveNow(now, usage))
            return rule.isScheduleActive(now) ? DesktopBlockReason::ruleSchedule : DesktopBlockReason::ruleUsage;
    }
    return std::nullopt;
}
