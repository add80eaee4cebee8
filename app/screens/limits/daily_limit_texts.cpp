/*
 * Turns the budget, today's status and the day history into the strings, fill shares and colours
 * that the daily limit screen shows. The functions keep no state between calls and read nothing
 * but their arguments, so equal input gives equal output. Minutes of zero in the history are
 * treated as a day without data, which the summary and the bar colours both respect.
 */
#include "screens/limits/daily_limit_texts.h"

#include "widgets/accent.h"

#include <algorithm>
#include <QDate>

using namespace Qt::StringLiterals;

namespace DailyLimitTexts {

namespace {

QString programNounFor(bool phone)
{
    return phone ? u"apps"_s : u"programs"_s;
}

QString deviceNounFor(bool phone)
{
    return phone ? u"phone"_s : u"computer"_s;
}

// Gives 0 for an empty history, which weekBars() relies on when it picks its scale.
int largestDay(const QList<DayScreenTime> &history)
{
    int largest = 0;
    for (const DayScreenTime &day : history)
        largest = std::max(largest, day.minutes);
    return largest;
}

} // namespace

// Has three cases: limit off, limit on with today unknown, and limit on with today known. Only the
// last sets fill, and the screen hides the bar when it is missing.
Today today(const DailyBudget &budget, const DailyBudgetStatus &status, bool phone)
{
    Today texts;
    const int used = status.usedMinutes;
    if (!budget.enabled) {
        texts.title = status.known ? QString(DailyBudget::format(used) + u" so far today"_s)
                                   : u"One limit for your whole "_s + deviceNounFor(phone);
        texts.body = phone
            ? u"Stellwick adds up the time in all your apps. Calls, camera and payment apps never count."_s
            : u"Stellwick adds up the time in all your "_s + programNounFor(phone)
                + u". Time away from the keyboard and mouse never counts."_s;
        return texts;
    }
    if (!status.known) {
        texts.title = DailyBudget::format(budget.limitMinutes) + u" a day"_s;
        texts.body = u"Today's time shows here once Stellwick can read it."_s;
        return texts;
    }
    const bool usedUp = status.isUsedUp(budget);
    texts.title
        = usedUp ? u"Used up for today"_s : DailyBudget::format(status.remainingMinutes(budget)) + u" left today"_s;
    const QString extra
        = status.extraMinutes >= 1 ? u", plus "_s + DailyBudget::format(status.extraMinutes) + u" added"_s : QString();
    texts.body = DailyBudget::format(used) + u" used of "_s + DailyBudget::format(budget.limitMinutes) + extra + u'.';
    // Added minutes widen the bar's range. With a limit of 120, 10 extra and 117 used, the fill is
    // 117 / 130 = 0.9.
    const int allowed = budget.limitMinutes + status.extraMinutes;
    // With nothing allowed the bar is full, which also avoids dividing by zero. Use beyond the
    // total, such as 150 of 120, is cut from 1.25 to 1.0.
    const double fill = allowed <= 0 ? 1.0 : std::clamp(double(used) / allowed, 0.0, 1.0);
    texts.fill = fill;
    // Red depends on isUsedUp(), not on the fill. Below that, 0.8 and up is amber, so 0.9 is amber
    // and 0.5 stays white.
    texts.barColor = usedUp ? Accent::red : (fill >= 0.8 ? Accent::amber : 0xFFFFFFFF);
    return texts;
}

// Needs both an average and a suggestion; the screen hides the whole box when this returns
// nothing.
std::optional<QString> suggestionText(const QList<DayScreenTime> &history)
{
    const std::optional<int> average = DailyBudget::averageOf(history);
    if (!average || !DailyBudget::suggestFrom(history))
        return std::nullopt;
    return u"Last week you averaged "_s + DailyBudget::format(*average)
        + u" a day. Start a little under that, then lower it week by week."_s;
}

bool hasCountedDay(const QList<DayScreenTime> &history)
{
    return std::any_of(history.begin(), history.end(), [](const DayScreenTime &day) { return day.minutes > 0; });
}

QString weekTitle(const QList<DayScreenTime> &history)
{
    // Counts all entries, also those without minutes, unlike weekSummary().
    return u"LAST "_s + QString::number(history.size()) + u" DAYS"_s;
}

QString weekSummary(const DailyBudget &budget, const QList<DayScreenTime> &history)
{
    if (!budget.enabled)
        return u"About "_s + DailyBudget::format(DailyBudget::averageOf(history).value_or(0)) + u" a day"_s;
    int counted = 0;
    int under = 0;
    for (const DayScreenTime &day : history) {
        // A day without data would otherwise count as under the limit. For a limit of 120 and days
        // of 0, 90, 120 and 150, counted is 3 and under is 2, as a day exactly on the limit still
        // counts as under.
        if (day.minutes <= 0)
            continue;
        ++counted;
        if (day.minutes <= budget.limitMinutes)
            ++under;
    }
    return u"Under "_s + DailyBudget::format(budget.limitMinutes) + u" on "_s + QString::number(under)
        + u" of the last "_s + QString::number(counted) + u" days"_s;
}

QList<Bar> weekBars(const DailyBudget &budget, const QList<DayScreenTime> &history)
{
    static const QStringList letters{u"M"_s, u"T"_s, u"W"_s, u"T"_s, u"F"_s, u"S"_s, u"S"_s};
    const int largest = largestDay(history);
    // Including the limit keeps a low week from looking full: with a limit of 120 and a largest
    // day of 90, that bar is 0.75 high. With the limit off it would be 1.0.
    const int scale = budget.enabled ? std::max(budget.limitMinutes, largest) : largest;
    QList<Bar> bars;
    for (const DayScreenTime &day : history) {
        Bar bar;
        // The floor of 0.02 leaves a sliver for an empty day. A scale of 0 means there are no
        // minutes to compare, and must not reach the division.
        bar.height = scale <= 0 ? 0.02 : std::clamp(double(day.minutes) / scale, 0.02, 1.0);
        // Without minutes the colour stays unset, which stands for the neutral track.
        if (day.minutes > 0) {
            if (!budget.enabled)
                bar.color = Accent::blue;
            else
                bar.color = day.minutes > budget.limitMinutes ? Accent::amber : Accent::green;
        }
        bar.tooltip = day.minutes == 0 ? u"No data"_s : DailyBudget::format(day.minutes);
        const QDate date = QDate::fromString(day.day, u"yyyy-MM-dd"_s);
        // dayOfWeek() runs from 1 for Monday to 7 for Sunday, so Wednesday, 3, takes index 2. An
        // invalid date gives 0 and would index -1, hence the check.
        bar.letter = date.isValid() ? letters.at(date.dayOfWeek() - 1) : QString();
        bars.append(bar);
    }
    return bars;
}

QString neverCountedText(bool phone, const QStringList &paymentNames)
{
    if (!phone)
        return u"Stellwick and your file manager, taskbar and settings always work and never count."_s;
    // Names two payment apps at most: A, B and C give "A and B", and a single name stands alone.
    const QString payments = paymentNames.isEmpty()
        ? u"payment apps"_s
        : QString(u"payment apps like "_s + paymentNames.mid(0, 2).join(u" and "_s));
    return u"Calls, camera and "_s + payments + u" always work and never count."_s;
}

// Only the nouns vary with the device. The minutes and seconds are written into the text, so they
// must be edited by hand if the behaviour they describe changes.
QStringList howItWorks(bool phone)
{
    return {u"A heads-up at 30, 10 and 5 minutes left."_s,
        u"When it's used up, "_s + programNounFor(phone) + u" show a stop screen until midnight."_s,
        u"Need a moment? \"10 more minutes\" unlocks after a 30-second wait, unless Strict is on. It shows as going over."_s,
        u"Your daily totals stay on this "_s + deviceNounFor(phone) + u'.'};
}

} // namespace DailyLimitTexts
