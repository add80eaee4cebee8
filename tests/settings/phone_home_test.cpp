/*
 * Checks the phone home screen in two steps: first the functions that word its lines, fed with a
 * fixed moment, then a real screen in a navigator. The screen tests initialise the controller and
 * drain pending work before they build the screen, so its first layout already sees the loaded
 * state. Widgets are then found by object name and their texts compared.
 */
#include "await.h"
#include "navigation/navigator.h"
#include "screens/home/home_screen.h"
#include "screens/home/phone_home_texts.h"
#include "screens/streak/streak_screen.h"
#include "screenshots.h"
#include "settings_fixture.h"
#include "state/vorez_controller.h"
#include "ui/app_colors.h"
#include "widgets/desk/desk_text_label.h"

#include <QAbstractButton>
#include <QLabel>

using namespace Qt::StringLiterals;

namespace {

TEST(PhoneHomeTextsTest, StatusLineAndLabels)
{
    // The wording depends on the distance from this moment, so it is passed in and not read from
    // the system clock.
    const QDateTime now(QDate(2025, 3, 3), QTime(9, 0)); // a Monday
    EXPECT_EQ(PhoneHomeTexts::statusLine(0, false, std::nullopt, std::nullopt, now),
        u"No session yet today · workout not yet"_s);
    EXPECT_EQ(
        PhoneHomeTexts::statusLine(1, true, std::nullopt, std::nullopt, now), u"1 session done today · workout done"_s);
    // The calendar distance picks the wording. From Monday 3 March, the 4th is "tomorrow", 21:30
    // on the same day becomes "at 9:30 PM", and the 7th, four days on, gets its short weekday name
    // in lower case.
    const struct
    {
        QDateTime start;
        QString line;
    } next[] = {
        {QDateTime(QDate(2025, 3, 4), QTime(7, 5)),
            u"2 sessions done today · workout not yet · next session tomorrow 7:05 AM"_s},
        {QDateTime(QDate(2025, 3, 3), QTime(21, 30)),
            u"2 sessions done today · workout not yet · next session at 9:30 PM"_s},
        {QDateTime(QDate(2025, 3, 7), QTime(8, 0)),
            u"2 sessions done today · workout not yet · next session fri 8:00 AM"_s},
    };
    // The start is given twice, as a full moment for choosing the day and as a time of day for the
    // clock text.
    for (const auto &c : next)
        EXPECT_EQ(PhoneHomeTexts::statusLine(2, false, c.start, c.start.time(), now), c.line);

    EXPECT_EQ(PhoneHomeTexts::todayLabel(QDate(2025, 3, 3)), u"Mon 3 Mar"_s);
    EXPECT_EQ(PhoneHomeTexts::streakChipLabel(0, false), u"No streak yet. Open streak"_s);
    EXPECT_EQ(PhoneHomeTexts::streakChipLabel(4, true), u"4-day streak, today done. Open streak"_s);
    EXPECT_EQ(PhoneHomeTexts::streakChipLabel(1, false), u"1-day streak, not done today. Open streak"_s);
    EXPECT_EQ(PhoneHomeTexts::topDistraction(std::nullopt), u"None yet"_s);
    EXPECT_EQ(PhoneHomeTexts::topDistraction(std::pair{u"Firefox"_s, 3}), u"Firefox \u00D73"_s);
}

class PhoneHomeTest : public SettingsFixture
{
};

TEST_F(PhoneHomeTest, ANewUserAndTheWaysOut)
{
    awaitOrFail(controller().init());
    drain();
    int progress = 0;
    navigator = std::make_unique<Navigator>();
    // Of the three callbacks, the test fills the last, which counts presses of the brain progress
    // button.
    auto *home = new HomeScreen(controller(), {{}, {}, [&] { ++progress; }});
    navigator->setHome(home);
    navigator->resize(420, 900);
    navigator->show();
    settleAll();

    // The key has to name an existing label, as the result is used directly.
    const auto text = [&](const QString &key) { return home->findChild<DeskTextLabel *>(key)->text(); };
    EXPECT_EQ(text(u"home_status_line"_s), u"No session yet today · workout not yet"_s);
    EXPECT_EQ(text(u"home_vorez_today"_s), u"0m"_s);
    EXPECT_EQ(text(u"home_blocked_today"_s), u"0"_s);
    EXPECT_EQ(text(u"home_top_distraction"_s), u"None yet"_s);
    EXPECT_EQ(text(u"home_brain_score"_s), u"Play 3 different games to draw your skill map"_s);
    EXPECT_EQ(text(u"home_today_label"_s), u"Mon 3 Mar"_s);
    // An array built with empty braces holds seven false values: no day of the week is marked for
    // a new user.
    EXPECT_EQ(home->findChild<PhoneWeekDots *>()->active(), (std::array<bool, 7>{}));
    auto *chip = home->findChild<QAbstractButton *>(u"home_streak_chip"_s);
    EXPECT_EQ(chip->accessibleName(), u"No streak yet. Open streak"_s);
    EXPECT_EQ(home->findChild<QAbstractButton *>(u"home_workout_button"_s)->text(), u"Start"_s);
    EXPECT_NE(home->findChild<QWidget *>(u"profile_avatar_button"_s), nullptr);

    // The two ways out work differently: this button hands over to the callback given to the
    // screen, while the streak chip pushes a route on the navigator itself.
    home->findChild<QAbstractButton *>(u"home_brain_progress_button"_s)->click();
    EXPECT_EQ(progress, 1);
    chip->click();
    settleAll();
    EXPECT_NE(qobject_cast<StreakScreen *>(navigator->topRoute()->content()), nullptr);
}

// With today's workout done, its line and the rest of the screen read in either theme.
TEST_F(PhoneHomeTest, ADoneWorkoutReadsInBothThemes)
{
    awaitOrFail(controller().init());
    // The workout is marked before the screen exists, so this tests what a freshly built screen
    // shows, not an update.
    awaitOrFail(controller().markDailyChallengeDone());
    drain();
    navigator = std::make_unique<Navigator>();
    auto *home = new HomeScreen(controller(), {});
    navigator->setHome(home);
    navigator->resize(420, 900);
    navigator->show();
    settleAll();
    EXPECT_EQ(home->findChild<QLabel *>(u"home_workout_status"_s)->text(), u"Done today · bonus round in Train"_s);
    EXPECT_EQ(home->findChild<QAbstractButton *>(u"home_workout_button"_s)->text(), u"Train"_s);
    for (const bool dark : {false, true}) {
        // The theme changes under an open screen. Settling afterwards lets the repaint happen
        // before the picture is taken.
        AppColors::setDark(dark);
        settleAll();
        saveScreenshot(*navigator, u"phone_home_workout_done_"_s + (dark ? u"dark"_s : u"light"_s));
    }
}

} // namespace
