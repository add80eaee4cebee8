/*
 * Covers the progress screen from its smallest pieces up: the rows made from feed entries and
 * session records, the comparison texts and bar heights, and then the screen and its history page.
 * The screen tests save statistics in storage, start the controller, drain it and build the screen
 * last, as the controller has to find the saved data when it starts. Times are set relative to the
 * test clock, which decides what counts as this week.
 */
#include "await.h"
#include "navigation/navigator.h"
#include "screens/progress/activity_history_screen.h"
#include "screens/progress/activity_row_view.h"
#include "screens/progress/activity_rows.h"
#include "screens/progress/progress_screen.h"
#include "screens/progress/progress_texts.h"
#include "screenshots.h"
#include "services/storage_service.h"
#include "settings_fixture.h"
#include "state/vorez_controller.h"
#include "ui/app_colors.h"
#include "widgets/desk/desk_text_label.h"

#include <QAbstractButton>

using namespace Qt::StringLiterals;

namespace {

TEST(ActivityRowsTest, FeedEntriesAndSessionRecords)
{
    // Accuracy is a fraction shown as a rounded percentage, so 0.756 gives 76%. A brain game
    // without details beyond its score falls back to 100%, 0ms and 25 XP, while a quiz leaves out
    // an unknown total: 7 alone, or 7/10 when the total is known. An entry with no type still gets
    // a row, with general texts and no badge.
    const struct
    {
        Json entry;
        QString title;
        QString subtitle;
        QString badge;
    } cases[] = {
        {Json::object(), u"Activity"_s, u"Event logged"_s, QString()},
        {Json{{"type", "brain_game"}, {"details", {{"score", 730}}}}, u"Activity"_s, u"Score: 730 • Acc: 100% • 0ms"_s,
            u"+25 XP"_s},
        {Json{{"type", "brain_game"}, {"title", "Stroop"},
             {"details", {{"score", 12}, {"accuracy", 0.756}, {"reactionTimeMs", 412}, {"xpEarned", 30}}}},
            u"Stroop"_s, u"Score: 12 • Acc: 76% • 412ms"_s, u"+30 XP"_s},
        {Json{{"type", "interception"}, {"details", {{"actionTaken", "returned_to_vorez"}}}}, u"Activity"_s,
            u"Action: returned to vorez"_s, u"BLOCKED"_s},
        {Json{{"type", "vorez_session"}, {"details", Json::object()}}, u"Activity"_s, u"Vorez Session"_s, u"+50 XP"_s},
        // Missing values are left out, not written as "null".
        {Json{{"type", "quiz_attempt"}, {"details", {{"score", 7}}}}, u"Activity"_s, u"Score: 7"_s, u"+50 XP"_s},
        {Json{{"type", "quiz_attempt"}, {"details", {{"score", 7}, {"totalQuestions", 10}}}}, u"Activity"_s,
            u"Score: 7/10"_s, u"+50 XP"_s},
        {Json{{"type", "quiz_attempt"}}, u"Activity"_s, QString(), u"+50 XP"_s},
        {Json{{"type", "ad_reward"}, {"details", Json::object()}}, u"Activity"_s, QString(), u"UNLOCKED"_s},
        {Json{{"type", "ad_reward"}, {"details", {{"rewardType", "xp"}}}}, u"Activity"_s, u"Reward: xp"_s,
            u"UNLOCKED"_s},
    };
    for (const auto &c : cases) {
        // The entry is printed with a failed check, since the rows of the table share one
        // assertion line.
        const ActivityRow row = feedEntryRow(c.entry);
        EXPECT_EQ(row.title, c.title) << c.entry.dump();
        EXPECT_EQ(row.subtitle, c.subtitle) << c.entry.dump();
        EXPECT_EQ(row.badge, c.badge) << c.entry.dump();
    }
    EXPECT_EQ(feedEntryRow(Json::object()).color, QColor::fromRgba(0xFF9E9E9E));
    // These checks pick rows by position: 3 is the blocked interception and 1 the first brain
    // game. A row inserted above them would shift the meaning.
    EXPECT_EQ(feedEntryRow(cases[3].entry).badgeColor, QColor::fromRgba(0xFFEF4444));
    EXPECT_EQ(feedEntryRow(cases[1].entry).badgeColor, QColor::fromRgba(0xFF00D2FF));

    SessionRecord record;
    record.durationMinutes = 25;
    // A record is completed unless told otherwise, and has no topic, so it gets the general title
    // and the green colour.
    const ActivityRow session = sessionRecordRow(record);
    EXPECT_EQ(session.title, u"Deep Vorez Session"_s);
    EXPECT_EQ(session.subtitle, u"25 min • 0 distractions intercepted"_s);
    EXPECT_EQ(session.badge, u"+60 XP"_s);
    EXPECT_EQ(session.color, QColor::fromRgba(0xFF10B981));
    // Cleared, the flag turns the row red; the topic, once set, takes the place of the general
    // title.
    record.completed = false;
    record.topic = u"Rust"_s;
    EXPECT_EQ(sessionRecordRow(record).color, QColor::fromRgba(0xFFF43F5E));
    EXPECT_EQ(sessionRecordRow(record).title, u"Rust"_s);
}

TEST(ProgressTextsTest, ComparisonsAndBars)
{
    // The caller supplies the number format, so the same comparison can speak of minutes or of
    // plain counts.
    const auto minutes = [](qint64 value) -> QString { return QString::number(value) + u'm'; };
    const auto plain = [](qint64 value) -> QString { return QString::number(value); };
    // 90 against 30 is a rise of 60. The text shows the size of the change without a sign, as the
    // arrow carries the direction.
    ProgressTexts::Delta delta = ProgressTexts::delta(90, 30, minutes);
    EXPECT_EQ(delta.text, u"▲ 60m vs last week"_s);
    EXPECT_EQ(delta.good, true);
    delta = ProgressTexts::delta(30, 90, minutes);
    EXPECT_EQ(delta.text, u"▼ 60m vs last week"_s);
    EXPECT_EQ(delta.good, false);
    // The last argument says that less is better: 5 after 8 still points down by 3, but counts as
    // good.
    delta = ProgressTexts::delta(5, 8, plain, true);
    EXPECT_EQ(delta.text, u"▼ 3 vs last week"_s);
    EXPECT_EQ(delta.good, true);
    EXPECT_EQ(ProgressTexts::deltaColor(delta), QColor::fromRgba(0xFF10B981));
    delta = ProgressTexts::delta(40, 40, minutes);
    EXPECT_EQ(delta.text, u"Same as last week"_s);
    // An unchanged value is neither good nor bad, hence the empty optional and not false.
    EXPECT_EQ(delta.good, std::nullopt);

    // The largest day is 64 high and an empty day 3. The numbers between fit 4 + 60 * value /
    // largest: 1 of 600 minutes gives 4.1, so a day with a single minute still stands a little
    // above an empty one.
    const std::array<double, 7> heights = ProgressTexts::barHeights({600, 1, 0, 0, 0, 0, 0});
    EXPECT_DOUBLE_EQ(heights[0], 64);
    EXPECT_DOUBLE_EQ(heights[1], 4.1);
    EXPECT_DOUBLE_EQ(heights[2], 3);
}

class ProgressScreenTest : public SettingsFixture
{
protected:
    ProgressScreen *showProgress(std::function<void()> onStart = {})
    {
        navigator = std::make_unique<Navigator>();
        // An empty page lies below, so the progress screen is a pushed route as when a user opens
        // it, and not the root.
        navigator->setHome(new QWidget);
        auto *screen = new ProgressScreen(controller(), std::move(onStart));
        navigator->pushRoute(RouteKind::page, screen);
        navigator->resize(480, 900);
        navigator->show();
        settleAll();
        return screen;
    }
    // Gives an empty string for a missing or hidden label, so comparing with QString() checks that
    // nothing is shown. Visibility is judged relative to the screen, whatever state the window is
    // in.
    static QString text(QWidget *screen, const QString &key)
    {
        auto *label = screen->findChild<DeskTextLabel *>(key);
        return label && label->isVisibleTo(screen) ? label->text() : QString();
    }
    // Collects labels that share one object name, in the order the search finds them. Hidden ones
    // are included, unlike in the helper above.
    static QStringList texts(QWidget *screen, const QString &key)
    {
        QStringList all;
        for (DeskTextLabel *label : screen->findChildren<DeskTextLabel *>(key))
            all.append(label->text());
        return all;
    }
};

TEST_F(ProgressScreenTest, ANewUserSeesAnEmptyWeekAndTheWayToStart)
{
    ProgressStats stats;
    // A streak of one checks the singular "1 day" below.
    stats.streakDays = 1;
    // Storage has to be open before the save, and the save has to come before the controller
    // starts.
    awaitOrFail(StorageService::instance().init());
    awaitOrFail(StorageService::instance().saveStats(stats));
    awaitOrFail(controller().init());
    drain();
    int started = 0;
    ProgressScreen *screen = showProgress([&] { ++started; });

    EXPECT_EQ(text(screen, u"progress_week_minutes"_s), u"0m"_s);
    // With nothing in either week there is no comparison to make, so the line is hidden and does
    // not read "Same as last week".
    EXPECT_EQ(text(screen, u"progress_week_delta"_s), QString());
    // A week whose largest day is zero must not divide by it; the seven bars stay at the floor of
    // 3.
    EXPECT_EQ(screen->findChild<ProgressWeekBars *>()->heights(), (std::array<double, 7>{3, 3, 3, 3, 3, 3, 3}));
    EXPECT_EQ(texts(screen, u"progress_mini_value"_s), (QStringList{u"1 day"_s, u"0"_s, u"0"_s}));
    EXPECT_EQ(texts(screen, u"progress_mini_label"_s), (QStringList{u"streak"_s, u"sessions"_s, u"games played"_s}));
    EXPECT_EQ(text(screen, u"progress_blocked"_s), u"0 blocked attempts"_s);
    EXPECT_EQ(text(screen, u"progress_blocked_delta"_s), QString());
    EXPECT_FALSE(text(screen, u"progress_nothing_blocked"_s).isEmpty());
    EXPECT_FALSE(screen->findChild<QAbstractButton *>(u"progress_see_all"_s)->isVisibleTo(screen));
    EXPECT_TRUE(screen->findChild<QWidget *>(u"progress_recent_empty"_s)->isVisibleTo(screen));
    EXPECT_EQ(texts(screen, u"progress_all_time_value"_s).first(), u"0m"_s);

    screen->findChild<QAbstractButton *>(u"progress_start_vorez"_s)->click();
    EXPECT_EQ(started, 1);
    // The desktop asks for the feed once; the test back end has none.
    EXPECT_EQ(backend->requestsTo(u"/api/progress/activity-feed"_s).size(), 1);
}

TEST_F(ProgressScreenTest, RecentSessionsNewestFirstAndTheFullHistory)
{
    ProgressStats stats;
    SessionRecord older;
    older.id = u"sess_100"_s;
    // 86,400,000 milliseconds are one day, so this session lies three days back, and the newer one
    // an hour back.
    older.timestamp = clock->nowMs() - 3 * 86'400'000LL;
    older.durationMinutes = 25;
    // Copied from the older record, so what is not replaced below stays equal between the two.
    SessionRecord newer = older;
    newer.id = u"sess_200"_s;
    newer.timestamp = clock->nowMs() - 3'600'000;
    newer.topic = u"Rust"_s;
    newer.durationMinutes = 50;
    // Saved newest first; the rows on the screen have to appear in this order.
    stats.sessionHistory = {newer, older};
    awaitOrFail(StorageService::instance().init());
    awaitOrFail(StorageService::instance().saveStats(stats));
    awaitOrFail(controller().init());
    drain();
    ProgressScreen *screen = showProgress();
    QStringList titles;
    for (ActivityRowView *row : screen->findChildren<ActivityRowView *>())
        titles.append(row->row().title);
    // Tells a loading problem apart from a display problem: two records must have reached the
    // controller.
    ASSERT_EQ(controller().stats().sessionHistory.size(), 2);
    EXPECT_EQ(titles, (QStringList{u"Rust"_s, u"Deep Vorez Session"_s}));
    auto *seeAll = screen->findChild<QAbstractButton *>(u"progress_see_all"_s);
    // With history present the link is shown, where the new user's screen hides it.
    ASSERT_TRUE(seeAll->isVisibleTo(screen));
    seeAll->click();
    settleAll();
    auto *history = qobject_cast<ActivityHistoryScreen *>(navigator->topRoute()->content());
    ASSERT_NE(history, nullptr);
    EXPECT_EQ(history->findChildren<ActivityRowView *>().size(), 2);
    // The XP badges follow the theme and read on its rows.
    for (const bool dark : {false, true}) {
        AppColors::setDark(dark);
        settleAll();
        saveScreenshot(*navigator, u"activity_history_"_s + (dark ? u"dark"_s : u"light"_s));
    }
}

TEST_F(ProgressScreenTest, TheWeekComparesWithLastWeekAndDrawsItsBars)
{
    // The test clock starts on Monday 3 March 2025 at 9:00.
    ProgressStats stats;
    SessionRecord today;
    today.id = u"sess_300"_s;
    // Two hours before Monday 9:00 is 7:00 the same day, still inside the week. A larger step
    // back, beyond nine hours, would fall into last week.
    today.timestamp = clock->nowMs() - 2 * 3'600'000;
    today.durationMinutes = 90;
    SessionRecord lastMonday = today;
    lastMonday.id = u"sess_400"_s;
    // Exactly seven days back is last Monday, so it feeds the comparison: 90 minus 30 leaves 60
    // minutes, written as "1h".
    lastMonday.timestamp = clock->nowMs() - 7 * 86'400'000LL;
    lastMonday.durationMinutes = 30;
    stats.sessionHistory = {today, lastMonday};
    awaitOrFail(StorageService::instance().init());
    awaitOrFail(StorageService::instance().saveStats(stats));
    awaitOrFail(controller().init());
    drain();
    ProgressScreen *screen = showProgress();
    EXPECT_EQ(text(screen, u"progress_week_minutes"_s), u"1h 30m"_s);
    EXPECT_EQ(text(screen, u"progress_week_delta"_s), u"▲ 1h vs last week"_s);
    // A good change is green in either theme, also when the theme changes while the screen is open.
    for (const auto &[dark, green] :
        {std::pair{true, 0xFF10B981}, std::pair{false, 0xFF059669}, std::pair{true, 0xFF10B981}}) {
        AppColors::setDark(dark);
        // The colour is read right after the switch, with no settling between, so the label has to
        // restyle itself during the theme change.
        EXPECT_EQ(screen->findChild<DeskTextLabel *>(u"progress_week_delta"_s)->palette().color(QPalette::WindowText),
            QColor::fromRgba(green));
    }
    // Monday is the first bar, and its 90 minutes are this week's largest value, hence 64. Last
    // week's session raises no bar.
    EXPECT_EQ(screen->findChild<ProgressWeekBars *>()->heights(), (std::array<double, 7>{64, 3, 3, 3, 3, 3, 3}));
    EXPECT_FALSE(screen->findChild<QAbstractButton *>(u"progress_start_vorez"_s)->isVisibleTo(screen));
    // One session falls in this week, so the label is singular; last week's is left out of the
    // count.
    EXPECT_EQ(texts(screen, u"progress_mini_label"_s)[1], u"session"_s);
}

} // namespace
