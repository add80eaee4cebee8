/*
 * Tests the streak from its date arithmetic up to the screen, the milestone sheet and the ways to
 * reach them. The calendar tests call pure functions with fixed dates. The screen tests store a
 * streak and a set of active days, start the controller on them, and look up widgets by object
 * name to read their text and accessible names. The last test drives the whole shell instead,
 * where a milestone value set on the controller opens the sheet. The fixture's clock fixes today,
 * so weeks, months and countdowns are exact.
 */
#include "await.h"
#include "desktop/desktop_sidebar.h"
#include "local_time_zone.h"
#include "models/day_key.h"
#include "models/minutes_text.h"
#include "navigation/navigator.h"
#include "screens/main_shell.h"
#include "screens/streak/streak_calendar.h"
#include "screens/streak/streak_milestone_sheet.h"
#include "screens/streak/streak_parts.h"
#include "screens/streak/streak_screen.h"
#include "screenshots.h"
#include "services/storage_service.h"
#include "settings_fixture.h"
#include "state/vorez_controller.h"
#include "ui/material_icons.h"
#include "widgets/desk/desk_text_label.h"
#include "widgets/icon_view.h"
#include "widgets/share_bar.h"

#include <QAbstractButton>
#include <QScrollArea>

using namespace Qt::StringLiterals;

namespace {

TEST(StreakCalendarTest, TimeLeftCountsTheRealLengthOfTheDay)
{
    // The cases build their QDateTime values in local time, so the zone has to be in place before
    // them.
    const LocalTimeZone berlin("Europe/Berlin");
    // The clocks go forward on 30 March, which makes that day 23 hours long, and back on 26
    // October, which makes it 25: from 0:30 there are 22h 30m and 24h 30m left. Seconds are
    // dropped, so 20:52:59, with 3h 7m 1s to go, reads 3h 7m, and the last half minute reads 0h
    // 0m.
    const std::pair<QDateTime, QString> cases[] = {
        {QDateTime(QDate(2025, 3, 30), QTime(0, 30)), u"22h 30m left"_s},
        {QDateTime(QDate(2025, 10, 26), QTime(0, 30)), u"24h 30m left"_s},
        {QDateTime(QDate(2025, 10, 26), QTime(23, 59, 30)), u"0h 0m left"_s},
        {QDateTime(QDate(2025, 6, 2), QTime(0, 1)), u"23h 59m left"_s},
        {QDateTime(QDate(2025, 6, 2), QTime(20, 52, 59)), u"3h 7m left"_s},
    };
    for (const auto &[now, text] : cases)
        EXPECT_EQ(StreakCalendar::timeLeftText(now), text) << now.toString(Qt::ISODate).toStdString();
}

TEST(StreakCalendarTest, GridsWeeksAndNumbers)
{
    // Weeks start on Monday. 1 March 2026 is a Sunday, so six blanks come before it and 6 + 31 =
    // 37 cells need six rows. February 2027 starts on a Monday and its 28 days fill exactly four.
    const StreakCalendar::MonthGrid march = StreakCalendar::monthGrid(2026, 3);
    EXPECT_EQ(march.leadingBlanks, 6);
    EXPECT_EQ(march.daysInMonth, 31);
    EXPECT_EQ(march.rows, 6);
    const StreakCalendar::MonthGrid february = StreakCalendar::monthGrid(2027, 2);
    EXPECT_EQ(february.leadingBlanks, 0);
    EXPECT_EQ(february.daysInMonth, 28);
    EXPECT_EQ(february.rows, 4);

    // A Thursday whose week began in the month before. Asking with that Monday itself must give
    // the same seven days, not the week before it.
    const std::array<QDate, 7> week = StreakCalendar::weekOf(QDate(2025, 7, 3));
    EXPECT_EQ(week.front(), QDate(2025, 6, 30));
    EXPECT_EQ(week[1], QDate(2025, 7, 1));
    EXPECT_EQ(week.back(), QDate(2025, 7, 6));
    EXPECT_EQ(StreakCalendar::weekOf(QDate(2025, 6, 30)), week);

    // Hours are not turned into days: 1505 minutes is 25 * 60 + 5. A part that is zero is left
    // out, except that zero minutes reads 0m.
    const std::pair<int, QString> minutes[]
        = {{0, u"0m"_s}, {45, u"45m"_s}, {60, u"1h"_s}, {65, u"1h 5m"_s}, {120, u"2h"_s}, {1505, u"25h 5m"_s}};
    for (const auto &[value, text] : minutes)
        EXPECT_EQ(formatMinutes(value), text) << value;
    // The minus sign is not counted as a digit when grouping, so -123456 gets one comma and -123
    // none. The last value is the smallest int.
    const std::pair<qint64, QString> thousands[]
        = {{0, u"0"_s}, {999, u"999"_s}, {1000, u"1,000"_s}, {1234567, u"1,234,567"_s}, {100000, u"100,000"_s},
            {-123, u"-123"_s}, {-123456, u"-123,456"_s}, {-2147483648LL, u"-2,147,483,648"_s}};
    for (const auto &[value, text] : thousands)
        EXPECT_EQ(StreakCalendar::formatThousands(value), text) << value;

    // The next milestone is strictly above the streak: at 3 it is already 7. Zero means that none
    // is left, which holds from 100 upwards.
    const std::pair<int, int> next[] = {{0, 3}, {2, 3}, {3, 7}, {10, 14}, {99, 100}, {100, 0}, {250, 0}};
    for (const auto &[streak, milestone] : next)
        EXPECT_EQ(StreakCalendar::nextMilestone(streak), milestone) << streak;

    EXPECT_EQ(StreakMilestoneSheet::nextLine(3), u"You focused 3 days in a row. Next badge at 7 days."_s);
    EXPECT_EQ(StreakMilestoneSheet::nextLine(10), u"You focused 10 days in a row. Next badge at 14 days."_s);
    EXPECT_EQ(StreakMilestoneSheet::nextLine(100), u"You focused 100 days in a row. That\u2019s every badge."_s);
}

class StreakScreenTest : public SettingsFixture
{
protected:
    // The state object over stored totals: the back end's streak and the active days given.
    void startWith(int streakDays, const QList<QDate> &activeDays)
    {
        ProgressStats stats;
        stats.streakDays = streakDays;
        for (const QDate &day : activeDays)
            stats.activeDayKeys.insert(dayKey(day));
        awaitOrFail(StorageService::instance().init());
        awaitOrFail(StorageService::instance().saveStats(stats));
        awaitOrFail(controller().init());
        drain();
    }
    StreakScreen *showStreak()
    {
        navigator = std::make_unique<Navigator>();
        navigator->setHome(new QWidget);
        auto *screen = new StreakScreen(controller());
        navigator->pushRoute(RouteKind::page, screen);
        navigator->resize(900, 800);
        navigator->show();
        settleAll();
        return screen;
    }
    static QString text(QWidget *screen, const QString &key)
    {
        auto *label = screen->findChild<DeskTextLabel *>(key);
        // Hidden labels read as empty, so comparing with QString() checks that the screen does not
        // show the text, whether or not the label exists.
        return label && label->isVisibleTo(screen) ? label->text() : QString();
    }
    // Names come in the order of the widget tree, which the tests expect to run from the 3-day
    // badge to the 100-day one.
    static QStringList badgeNames(QWidget *screen)
    {
        QStringList names;
        for (QWidget *badge : screen->findChildren<QWidget *>(u"streak_badge"_s))
            names.append(badge->accessibleName());
        return names;
    }
};

TEST_F(StreakScreenTest, ANewUserStartsTheFirstStreak)
{
    startWith(0, {});
    StreakScreen *screen = showStreak();
    EXPECT_EQ(text(screen, u"streak_number"_s), u"0"_s);
    EXPECT_EQ(text(screen, u"streak_best"_s), QString());
    EXPECT_EQ(text(screen, u"streak_status_title"_s), u"Start your first streak"_s);
    EXPECT_EQ(screen->findChild<QAbstractButton *>(u"streak_start"_s)->accessibleName(), u"Start a vorez session"_s);
    EXPECT_EQ(text(screen, u"streak_time_left"_s), QString());
    EXPECT_EQ(text(screen, u"streak_next"_s), u"Next: 3-day badge"_s);
    EXPECT_EQ(text(screen, u"streak_days_left"_s), u"3 days left"_s);
    EXPECT_EQ(screen->findChild<ShareBar *>(u"streak_bar"_s)->fill(), 0.0);
    // The nearest badge counts down, while the later ones just read Locked.
    EXPECT_EQ(badgeNames(screen),
        (QStringList{u"3-day badge, 3 to go"_s, u"7-day badge, Locked"_s, u"14-day badge, Locked"_s,
            u"30-day badge, Locked"_s, u"60-day badge, Locked"_s, u"100-day badge, Locked"_s}));
    EXPECT_EQ(text(screen, u"streak_week_count"_s), u"0 of 7 days"_s);
    // The test clock starts on Monday 3 March 2025.
    EXPECT_EQ(text(screen, u"streak_month_title"_s), u"March 2025"_s);
    // 1 March 2025 is a Saturday: five blanks and 31 days make 36 cells, one more than five rows
    // hold.
    EXPECT_EQ(screen->monthRows(), 6);
}

TEST_F(StreakScreenTest, HeroStatesFollowTheDays)
{
    const QDate today = defaultStart().date();
    {
        // An earlier run of four days, none lately.
        startWith(0, {today.addDays(-20), today.addDays(-19), today.addDays(-18), today.addDays(-17)});
        StreakScreen *screen = showStreak();
        EXPECT_EQ(text(screen, u"streak_best"_s), u"Best: <b>4 days</b>"_s);
        EXPECT_EQ(text(screen, u"streak_status_title"_s), u"Your streak reset"_s);
        EXPECT_EQ(screen->findChild<QAbstractButton *>(u"streak_start"_s)->accessibleName(), u"Start a new streak"_s);
        EXPECT_EQ(text(screen, u"streak_month_count"_s), u"0 active days"_s);
    }
}

TEST_F(StreakScreenTest, AnActiveTodayCountsEvenBeforeTheBackEndsStreak)
{
    startWith(0, {defaultStart().date()});
    StreakScreen *screen = showStreak();
    // The stored streak is 0, yet activity today shows as 1, and the line about tomorrow builds on
    // the shown number. With today done, the start button is hidden.
    EXPECT_EQ(text(screen, u"streak_number"_s), u"1"_s);
    EXPECT_EQ(text(screen, u"streak_status_title"_s), u"Today is done"_s);
    EXPECT_EQ(text(screen, u"streak_status_text"_s), u"Come back tomorrow to make it 2 days."_s);
    EXPECT_FALSE(screen->findChild<QAbstractButton *>(u"streak_start"_s)->isVisibleTo(screen));
    EXPECT_EQ(text(screen, u"streak_week_count"_s), u"1 of 7 days"_s);
    EXPECT_EQ(text(screen, u"streak_month_count"_s), u"1 active day"_s);
}

TEST_F(StreakScreenTest, AStreakAtRiskCountsDownToMidnight)
{
    const QDate today = defaultStart().date();
    // Active yesterday but not today: the streak still stands and can be lost at midnight.
    startWith(1, {today.addDays(-1)});
    StreakScreen *screen = showStreak();
    EXPECT_EQ(text(screen, u"streak_status_title"_s), u"Keep your streak alive"_s);
    EXPECT_EQ(text(screen, u"streak_status_text"_s),
        u"Finish a vorez session, brain game or quiz before midnight to keep your 1-day streak."_s);
    // From 9:00 to midnight is 15 hours. Moving the clock by one minute must change the label on
    // the open screen, without showing it again.
    EXPECT_EQ(text(screen, u"streak_time_left"_s), u"15h 0m left"_s);
    clock->advance(60'000);
    EXPECT_EQ(text(screen, u"streak_time_left"_s), u"14h 59m left"_s);

    // The start button returns to the page that opened the screen.
    screen->findChild<QAbstractButton *>(u"streak_start"_s)->click();
    settleAll();
    EXPECT_EQ(navigator->routes().size(), 1);
}

// The chip and the legend are drawn: a clock before the time left on an amber tint, and the two
// legend squares as shapes rather than characters of the text.
TEST_F(StreakScreenTest, TheTimeLeftChipAndTheMonthLegendAreDrawn)
{
    const QDate today = defaultStart().date();
    startWith(1, {today.addDays(-1)});
    const QColor amber = QColor::fromRgba(0xFFF59E0B);
    for (const bool dark : {true, false}) {
        awaitOrFail(controller().toggleDarkMode(dark));
        StreakScreen *screen = showStreak();
        SCOPED_TRACE(dark ? "dark" : "light");
        auto *chip = screen->findChild<StreakTimeLeftChip *>(u"streak_time_left_chip"_s);
        ASSERT_TRUE(chip && chip->isVisibleTo(screen));
        const auto *clockIcon = chip->findChild<IconView *>(u"streak_time_left_icon"_s);
        ASSERT_TRUE(clockIcon);
        EXPECT_EQ(clockIcon->icon(), MaterialIcons::schedule);
        EXPECT_EQ(clockIcon->color(), amber);
        EXPECT_LT(clockIcon->x(), chip->findChild<QWidget *>(u"streak_time_left"_s)->x());
        const QImage chipImage = chip->grab().toImage();
        // One pixel below the top edge, halfway across, is meant to hit the chip's background
        // rather than its text. More red than blue is enough to tell an amber tint in either
        // theme.
        const QColor tint = chipImage.pixelColor(chip->width() / 2, 1);
        EXPECT_GT(tint.red(), tint.blue()) << "an amber tint under the text";

        auto *filled = screen->findChild<StreakLegendMark *>(u"streak_legend_active"_s);
        auto *outlined = screen->findChild<StreakLegendMark *>(u"streak_legend_today"_s);
        ASSERT_TRUE(filled && outlined);
        EXPECT_TRUE(filled->filled());
        EXPECT_FALSE(outlined->filled());
        const QImage filledImage = filled->grab().toImage();
        const QImage outlinedImage = outlined->grab().toImage();
        const QPoint centre(filled->width() / 2, filled->height() / 2);
        // The centre separates the two marks: amber in the filled one, something else in the
        // outlined one, whose amber is looked for at the middle of its left edge instead.
        EXPECT_EQ(filledImage.pixelColor(centre), amber);
        EXPECT_NE(outlinedImage.pixelColor(centre), amber) << "only the outline is drawn";
        EXPECT_EQ(outlinedImage.pixelColor(0, centre.y()).rgb(), amber.rgb());
        for (const QLabel *label : screen->findChildren<QLabel *>()) {
            // The characters are a filled and an empty square. Finding either in a label would
            // mean that the legend is written as text again.
            EXPECT_FALSE(label->text().contains(u'\u25A0') || label->text().contains(u'\u25A1'))
                << label->text().toStdString();
        }
        // The legend may lie below the visible part of the page, so it is scrolled into view, with
        // a vertical margin of 120, before the picture is taken. The chip gets the same treatment
        // next.
        if (auto *scroll = screen->findChild<QScrollArea *>())
            scroll->ensureWidgetVisible(filled, 0, 120);
        settleAll();
        saveScreenshot(*navigator, u"streak_legend_"_s + (dark ? u"dark"_s : u"light"_s));
        if (auto *scroll = screen->findChild<QScrollArea *>())
            scroll->ensureWidgetVisible(chip);
        settleAll();
        saveScreenshot(*navigator, u"streak_time_left_"_s + (dark ? u"dark"_s : u"light"_s));
        navigator.reset();
        settleAll();
    }
    // The loop ends on the light theme, so this leaves the dark one set when the test is over.
    awaitOrFail(controller().toggleDarkMode(true));
}

TEST_F(StreakScreenTest, TheLastBadgesAndEveryBadge)
{
    startWith(99, {});
    StreakScreen *screen = showStreak();
    EXPECT_EQ(text(screen, u"streak_next"_s), u"Next: 100-day badge"_s);
    EXPECT_EQ(text(screen, u"streak_days_left"_s), u"1 day left"_s);
    // The bar measures from zero, not from the 60-day badge: 99 / 100 = 0.99, where counting from
    // 60 would give 39 / 40 = 0.975.
    EXPECT_DOUBLE_EQ(screen->findChild<ShareBar *>(u"streak_bar"_s)->fill(), 0.99);

    // The running controller and storage still hold the 99-day streak. Both are reset so that the
    // next startWith() begins again with 120, which is past the last badge.
    controller().dispose();
    VorezController::resetForTests();
    StorageService::resetForTests();
    navigator.reset();
    startWith(120, {});
    screen = showStreak();
    EXPECT_EQ(text(screen, u"streak_next"_s), u"Every badge earned"_s);
    EXPECT_EQ(text(screen, u"streak_days_left"_s), QString());
    EXPECT_DOUBLE_EQ(screen->findChild<ShareBar *>(u"streak_bar"_s)->fill(), 1.0);
    for (const QString &name : badgeNames(screen))
        EXPECT_TRUE(name.endsWith(u", Earned"_s)) << name.toStdString();
}

TEST_F(StreakScreenTest, TheMilestoneSheetAndThePillOpenTheStreak)
{
    startSignedIn(true);
    showRootShell();
    // Setting the value is what opens the sheet. It is cleared once the sheet is up, so that the
    // same milestone does not stay pending.
    controller().streakMilestone().setValue(3);
    settleAll();
    auto *sheet = qobject_cast<StreakMilestoneSheet *>(navigator->topRoute()->content());
    ASSERT_NE(sheet, nullptr);
    EXPECT_EQ(navigator->routes().size(), 2);
    EXPECT_EQ(controller().streakMilestone().value(), std::nullopt);
    EXPECT_EQ(sheet->findChild<DeskTextLabel *>(u"milestone_title"_s)->text(), u"3-day streak"_s);
    EXPECT_EQ(sheet->findChild<DeskTextLabel *>(u"milestone_line"_s)->text(),
        u"You focused 3 days in a row. Next badge at 7 days."_s);
    EXPECT_EQ(
        sheet->findChild<QWidget *>(u"milestone_track"_s)->accessibleName(), u"Milestones 3 to 100 days, 1 earned"_s);

    sheet->findChild<QAbstractButton *>(u"milestone_view_streak"_s)->click();
    settleAll();
    // The streak screen takes the place of the sheet: there are still two routes, and going back
    // leads straight to the shell, not to the sheet.
    ASSERT_EQ(navigator->routes().size(), 2);
    EXPECT_NE(qobject_cast<StreakScreen *>(navigator->topRoute()->content()), nullptr);
    navigator->topRoute()->content()->findChild<QAbstractButton *>(u"streak_back"_s)->click();
    settleAll();
    EXPECT_EQ(navigator->routes().size(), 1);

    // A second milestone opens a new sheet after the first was used up. The old pointer belongs to
    // a sheet that has been closed, so it is fetched again.
    controller().streakMilestone().setValue(7);
    settleAll();
    sheet = qobject_cast<StreakMilestoneSheet *>(navigator->topRoute()->content());
    ASSERT_NE(sheet, nullptr);
    sheet->findChild<QAbstractButton *>(u"milestone_keep_going"_s)->click();
    settleAll();
    EXPECT_EQ(navigator->routes().size(), 1);

    // With no milestone involved, the streak button on the home page opens the same screen.
    navigator->findChild<QAbstractButton *>(u"home_streak"_s)->click();
    settleAll();
    EXPECT_NE(qobject_cast<StreakScreen *>(navigator->topRoute()->content()), nullptr);
}

} // namespace
