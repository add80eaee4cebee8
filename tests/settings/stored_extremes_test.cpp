/*
 * Stores totals at both ends of the int range and reads them back through the controller and three
 * screens, expecting sums and differences to stop at a limit or be carried in a wider type. The
 * fixture writes the stats to storage, starts the controller on them, then shows one screen at a
 * time in a fresh navigator. Expected strings follow from the records made in the fixture, so
 * changing their number, dates or sizes changes the figures in the test body.
 */
#include "await.h"
#include "models/day_key.h"
#include "navigation/navigator.h"
#include "screens/progress/activity_history_screen.h"
#include "screens/progress/activity_row_view.h"
#include "screens/progress/progress_screen.h"
#include "screens/streak/streak_screen.h"
#include "services/storage_service.h"
#include "settings_fixture.h"
#include "state/vorez_controller.h"
#include "widgets/desk/desk_text_label.h"

#include <limits>

using namespace Qt::StringLiterals;

namespace {

constexpr int most = std::numeric_limits<int>::max();
constexpr int least = std::numeric_limits<int>::min();
constexpr qint64 dayMs = 86'400'000;

// Totals and records whose stored numbers stand at the limits of an int, many of them, through
// every figure the progress, streak and activity screens show.
class StoredExtremesTest : public SettingsFixture
{
protected:
    // The test clock starts on Monday 3 March 2025 at 9:00: today opens the week.
    void startWith(int streakDays)
    {
        ProgressStats stats;
        stats.streakDays = streakDays;
        stats.totalVorezMinutes = most;
        stats.totalSessions = most;
        stats.distractionsBlocked = most;
        stats.totalXp = most;
        const auto record = [&](qint64 timestamp, int minutes) {
            SessionRecord made;
            made.id = u"sess_"_s + QString::number(timestamp);
            made.timestamp = timestamp;
            made.durationMinutes = minutes;
            made.blockedAttempts = most;
            return made;
        };
        // One second apart, the 40 records run back from 9:00:00 to 8:59:21 and so stay within
        // today. Their plain sum is far beyond an int.
        for (int i = 0; i < todaysRecords; ++i)
            stats.sessionHistory.append(record(clock->nowMs() - i * 1000, most));
        // Yesterday is a Sunday, so this record belongs to last week although it is inside the
        // last seven days.
        stats.sessionHistory.append(record(clock->nowMs() - dayMs, most));
        // Seven days back is last Monday: part of last week, but just outside the seven-day
        // window. Last week's minutes come to most + 2 * least = -2147483649, one below the
        // smallest int.
        for (int i = 0; i < 2; ++i)
            stats.sessionHistory.append(record(clock->nowMs() - 7 * dayMs - i * 1000, least));
        const QDate today = QDateTime::fromMSecsSinceEpoch(clock->nowMs()).date();
        stats.blockedByDay.insert(dayKey(today), most);
        stats.blockedByDay.insert(dayKey(today.addDays(-7)), least);
        stats.blockedAppsByDay[dayKey(today)].add(u"Game"_s, most);
        // The stats must be saved before the controller starts, since it takes its figures from
        // storage during init.
        awaitOrFail(StorageService::instance().init());
        awaitOrFail(StorageService::instance().saveStats(stats));
        awaitOrFail(controller().init());
        drain();
    }
    template <typename Screen> Screen *show(Screen *screen)
    {
        // The previous navigator is destroyed here, so read what is needed from one screen before
        // showing the next.
        navigator = std::make_unique<Navigator>();
        navigator->setHome(new QWidget);
        navigator->pushRoute(RouteKind::page, screen);
        navigator->resize(900, 900);
        navigator->show();
        settleAll();
        return screen;
    }
    static QString text(QWidget *screen, const QString &key)
    {
        auto *label = screen->findChild<DeskTextLabel *>(key);
        // A missing label and a hidden one both give an empty string. Visibility is judged
        // relative to the screen, whatever the state of the window around it.
        return label && label->isVisibleTo(screen) ? label->text() : QString();
    }
    static QStringList texts(QWidget *screen, const QString &key)
    {
        QStringList all;
        for (DeskTextLabel *label : screen->findChildren<DeskTextLabel *>(key))
            all.append(label->text());
        return all;
    }
    void restart()
    {
        // The screens go first, while the controller they were built on still exists. The two
        // singletons are then reset so that the next startWith() begins from its own totals.
        navigator.reset();
        controller().dispose();
        VorezController::resetForTests();
        StorageService::resetForTests();
    }

    static constexpr int todaysRecords = 40;
};

TEST_F(StoredExtremesTest, FiguresStopAtTheLimitsInsteadOfWrapping)
{
    // 2147483647 minutes, and twice that between this week and last.
    const QString mostMinutes = u"35791394h 7m"_s;
    startWith(most);
    EXPECT_EQ(controller().todayVorezMinutes(), most);
    // The last entry is today and the one before it yesterday. Today's 40 records stop at the
    // limit, and the two negative ones from a week ago fall outside the window.
    EXPECT_EQ(controller().vorezMinutesLast7Days(), (std::array<int, 7>{0, 0, 0, 0, 0, most, most}));

    ProgressScreen *progress = show(new ProgressScreen(controller(), {}));
    EXPECT_EQ(text(progress, u"progress_week_minutes"_s), mostMinutes);
    // This week stands at most and last week at least, so the difference is 4294967295 minutes:
    // 71582788 * 60 + 15. It does not fit an int and is shown in full.
    EXPECT_EQ(text(progress, u"progress_week_delta"_s), u"▲ 71582788h 15m vs last week"_s);
    EXPECT_EQ(texts(progress, u"progress_mini_value"_s),
        (QStringList{u"2147483647 days"_s, QString::number(todaysRecords), u"0"_s}));
    EXPECT_EQ(text(progress, u"progress_blocked"_s), u"2147483647 blocked attempts"_s);
    EXPECT_EQ(text(progress, u"progress_blocked_delta"_s), u"▲ 4294967295 vs last week"_s);
    QStringList topRow;
    for (DeskTextLabel *label : progress->findChild<QWidget *>(u"progress_top_row"_s)->findChildren<DeskTextLabel *>())
        topRow.append(label->text());
    EXPECT_EQ(topRow, (QStringList{u"Game"_s, u"2147483647"_s}));
    EXPECT_EQ(texts(progress, u"progress_all_time_value"_s),
        (QStringList{mostMinutes, u"2147483647"_s, u"2147483647"_s, u"2147483647"_s}));
    const QList<ActivityRowView *> recent = progress->findChildren<ActivityRowView *>();
    ASSERT_EQ(recent.size(), 3);
    EXPECT_EQ(recent.first()->row().subtitle, u"2147483647 min • 2147483647 distractions intercepted"_s);
    EXPECT_EQ(recent.first()->row().badge, u"+2147483647 XP"_s);

    auto *history = show(new ActivityHistoryScreen(controller(), {}));
    const QList<ActivityRowView *> rows = history->findChildren<ActivityRowView *>();
    // 40 records of today, one of yesterday and two from last week, whereas the progress screen
    // lists just three.
    ASSERT_EQ(rows.size(), todaysRecords + 3);
    EXPECT_EQ(rows.first()->row().badge, u"+2147483647 XP"_s);
    EXPECT_EQ(rows.last()->row().badge, u"+-2147483648 XP"_s);

    StreakScreen *streak = show(new StreakScreen(controller()));
    EXPECT_EQ(text(streak, u"streak_number"_s), u"2147483647"_s);
    // One more day would pass the limit, so tomorrow's streak reads the same number as today's.
    EXPECT_EQ(text(streak, u"streak_status_text"_s), u"Come back tomorrow to make it 2147483647 days."_s);
    EXPECT_EQ(text(streak, u"streak_next"_s), u"Every badge earned"_s);
    // The count of 41 is today's 40 records and yesterday's one; the two negative ones from a week
    // ago are left out.
    EXPECT_EQ(texts(streak, u"streak_number_value"_s),
        (QStringList{mostMinutes, QString::number(todaysRecords + 1), mostMinutes, u"2,147,483,647"_s}));

    // A streak at the bottom is still counted up to its next badge.
    restart();
    startWith(least);
    streak = show(new StreakScreen(controller()));
    EXPECT_EQ(text(streak, u"streak_next"_s), u"Next: 3-day badge"_s);
    // The distance is 3 - (-2147483648) = 2147483651, which is held at the largest int.
    EXPECT_EQ(text(streak, u"streak_days_left"_s), u"2147483647 days left"_s);
    QStringList badges;
    for (QWidget *badge : streak->findChildren<QWidget *>(u"streak_badge"_s))
        badges.append(badge->accessibleName());
    EXPECT_EQ(badges.first(), u"3-day badge, 2147483647 to go"_s);
}

} // namespace
