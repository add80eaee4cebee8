#pragma once

#include "models/daily_budget.h"
#include "models/daily_budget_status.h"
#include "models/day_screen_time.h"

#include <optional>
#include <QList>
#include <QRgb>
#include <QString>

// The texts and chart values of the daily limit screen, worked out from the budget, today's
// status and the last days, so they can be checked as tables.
namespace DailyLimitTexts {

struct Today
{
    QString title;
    QString body;
    std::optional<double> fill; // the bar, only while the limit is on and today is known
    QRgb barColor = 0xFFFFFFFF;
};

struct Bar
{
    double height = 0.02; // share of the column
    std::optional<QRgb> color; // none: the neutral track colour
    QString tooltip;
    QString letter; // the weekday's initial; empty when the day key is not a date
};

Today today(const DailyBudget &budget, const DailyBudgetStatus &status, bool phone);
// The average and its suggestion, when the history has counted days.
std::optional<QString> suggestionText(const QList<DayScreenTime> &history);
QString weekTitle(const QList<DayScreenTime> &history);
QString weekSummary(const DailyBudget &budget, const QList<DayScreenTime> &history);
QList<Bar> weekBars(const DailyBudget &budget, const QList<DayScreenTime> &history);
bool hasCountedDay(const QList<DayScreenTime> &history);
// The never-counted card's line; in the phone form it names the first two payment apps.
QString neverCountedText(bool phone, const QStringList &paymentNames);
QStringList howItWorks(bool phone);

} // namespace DailyLimitTexts
