#pragma once

#include "models/daily_budget.h"
#include "platform/desktop/desktop_budget_status.h"

#include <optional>
#include <QHash>
#include <QSet>
#include <QString>
#include <QStringList>

// The daily computer-time budget: the user's settings and today's extra time and warnings.
class DesktopBudget final
{
public:
    static constexpr int warningThresholds[] = {5, 10, 30}; // ascending

    // Reads the "budgetJson" argument of "setDailyBudget"; none turns the budget off.
    static std::optional<DailyBudget> parseSettings(const std::optional<QString> &text);
    static QString warningTitle(int minutesLeft);

    const std::optional<DailyBudget> &settings() const { return m_settings; }
    void setSettings(std::optional<DailyBudget> settings);
    bool isEnabled() const { return m_settings && m_settings->enabled; }
    bool isStrict() const { return m_settings && m_settings->strict; }
    const QString &day() const { return m_day; }
    int extraMinutes() const { return m_extraMinutes; }
    int extensions() const { return m_extensions; }
    const QSet<int> &warned() const { return m_warned; }

    // Restores "desktop_budget_day_v1" when it is today's; unreadable text leaves the state as rolled.
    void loadDay(const std::optional<QString> &stored, const QString &today);
    QString toDayJson() const;

    void rollTo(const QString &day);
    // Whether time in a program with these ids counts toward the budget.
    bool counts(const QStringList &ids) const;
    bool counts(const QString &id) const { return counts(QStringList{id}); }
    int countedMinutes(const QHash<QString, qint64> &usageMs) const;
    DesktopBudgetStatus status(int minutesUsed, const QString &today);

    std::optional<int> warningDue(const DesktopBudgetStatus &status) const;
    // Retires the given threshold and every larger one.
    void markWarned(int minutes);
    // Ten minutes from now; refused for a strict or disabled budget.
    bool addTime(int minutesUsed, const QString &today);

private:
    std::optional<DailyBudget> m_settings;
    QSet<QString> m_allowed; // lower-cased allowed programs of the settings
    QString m_day;
    int m_extraMinutes = 0;
    int m_extensions = 0;
    QSet<int> m_warned;
};
