#pragma once

#include "json.h"
#include "models/insertion_ordered_map.h"
#include "platform/desktop/desktop_gate_app.h"
#include "platform/desktop/gate_decision.h"

#include <optional>
#include <QHash>
#include <QString>
#include <QStringList>

// Gated programs ("pause before opening") and today's opens, skips and running unlocks.
class DesktopGate final
{
public:
    using Counts = InsertionOrderedMap<QString, int>;

    // Reads the "appsJson" argument of "setGateApps"; anything unreadable gives no programs.
    static QHash<QString, DesktopGateApp> parseApps(const std::optional<QString> &text);
    static QString caption(const GateDecision &decision);
    // 1st, 2nd, 3rd, 4th, 11th, 21st, 112th.
    static QString ordinal(int number);

    const QHash<QString, DesktopGateApp> &apps() const { return m_apps; }
    void setApps(QHash<QString, DesktopGateApp> apps) { m_apps = std::move(apps); }
    const QString &day() const { return m_day; }
    const Counts &opens() const { return m_opens; }
    const Counts &skips() const { return m_skips; }
    const InsertionOrderedMap<QString, qint64> &unlocks() const { return m_unlocks; }

    // Restores "desktop_gate_v1"; unreadable text leaves the state as rolled.
    void loadState(const std::optional<QString> &stored, qint64 nowMs, const QString &today);
    QString toStateJson() const;

    // Opens and skips belong to one day; running unlocks outlive it.
    void rollTo(const QString &day);
    // The entry of the first id that has one.
    std::optional<DesktopGateApp> appFor(const QStringList &ids) const;
    std::optional<GateDecision> decide(const DesktopGateApp &app, qint64 nowMs, const QString &today, int minutesUsed);
    // Drops a running unlock first, so a refused unlock leaves none.
    bool unlock(const QString &id, int minutes, qint64 nowMs, const QString &today, int minutesUsed);
    void recordSkip(const QString &id, const QString &today);
    // The reply of "getGateStats": {"day", "opens", "skips"}.
    Json stats(const QString &today);

private:
    QHash<QString, DesktopGateApp> m_apps;
    QString m_day;
    Counts m_opens;
    Counts m_skips;
    InsertionOrderedMap<QString, qint64> m_unlocks;
};
