/*
 * Feeds the progress widgets hand-built data and checks the texts, visibility and geometry they
 * report. A shared fixture fixes the locale and resets the clock format, so expected strings such
 * as 11:30 PM stay stable, and it supplies builders for score data and session records. A test
 * makes its own widget, fills it through a setter, then reads accessors or simulates the mouse.
 * Widgets are shown before visibility is checked, because a child of a hidden parent counts as
 * invisible.
 */
#include "desktop/progress/brain_score_card.h"
#include "desktop/progress/domain_meter.h"
#include "desktop/progress/domain_train_button.h"
#include "desktop/progress/progress_data.h"
#include "desktop/progress/sessions_table.h"
#include "desktop/progress/stat_tiles.h"
#include "desktop/progress/vorez_week_chart.h"
#include "local_time_zone.h"
#include "platform/clock_format.h"
#include "test_environment.h"
#include "widgets/accent.h"
#include "widgets/desk/desk_button.h"

#include <QAbstractButton>
#include <QApplication>
#include <QLabel>
#include <QLocale>
#include <QScrollArea>
#include <QScrollBar>
#include <QTest>
#include <QToolTip>

using namespace Qt::StringLiterals;

namespace {

class ProgressViewsTest : public TestEnvironment
{
protected:
    void SetUp() override
    {
        TestEnvironment::SetUp();
        // The default locale is process-wide and is picked up by QLocale objects made afterwards,
        // so it is set before a test builds a widget.
        QLocale::setDefault(QLocale(QLocale::English, QLocale::UnitedStates));
        ClockFormat::resetForTests();
    }

    // The weakest domain is passed through as given, not worked out from the scores, so the caller
    // has to keep the two consistent.
    static ProgressData dataWith(std::initializer_list<std::pair<CognitiveDomain, double>> scores,
        std::initializer_list<std::pair<CognitiveDomain, double>> trends, std::optional<CognitiveDomain> weakest)
    {
        ProgressData data;
        // Setting every domain to no value first makes the ones a test leaves out count as not
        // played, rather than as zero.
        for (const CognitiveDomain domain : allCognitiveDomains()) {
            data.domainScores.set(domain, std::nullopt);
            data.trends.set(domain, std::nullopt);
        }
        for (const auto &[domain, score] : scores)
            data.domainScores.set(domain, score);
        for (const auto &[domain, trend] : trends)
            data.trends.set(domain, trend);
        data.weakest = weakest;
        return data;
    }

    // The defaults describe a completed session on Windows with no topic and nothing blocked, so a
    // test spells out only what it varies.
    static SessionRecord session(const QDateTime &start, int minutes, std::optional<QString> topic = std::nullopt,
        std::optional<QString> platform = u"windows"_s, bool completed = true, int blocked = 0)
    {
        SessionRecord record;
        // The start is stored as an instant, so a local start time depends on the time zone in
        // force when the QDateTime is converted.
        record.timestamp = start.toMSecsSinceEpoch();
        record.durationMinutes = minutes;
        record.topic = std::move(topic);
        record.platform = std::move(platform);
        record.completed = completed;
        record.blockedAttempts = blocked;
        return record;
    }
};

TEST_F(ProgressViewsTest, MetersShowTrendsOfFiveOrMoreAndMarkTheLowestAmongTwo)
{
    BrainScoreCard card([] {});
    // Looks the meter up again at each use, so no pointer is held across setData.
    const auto memory = [&] { return card.meter(1); };

    // Both trends stay just under five in size, one up and one down, so no meter gets a trend
    // column.
    card.setData(dataWith({{CognitiveDomain::memory, 640}, {CognitiveDomain::speed, 700}},
        {{CognitiveDomain::memory, 4.9}, {CognitiveDomain::speed, -4.9}}, CognitiveDomain::memory));
    for (int i = 0; i < 4; ++i)
        EXPECT_FALSE(card.meter(i)->trendColumnShown()) << i;
    // With two scored domains there is something to compare, so 640 against 700 earns the lowest
    // mark.
    EXPECT_TRUE(memory()->lowestShown());
    EXPECT_EQ(memory()->scoreText(), u"640"_s);
    EXPECT_EQ(card.meter(0)->scoreText(), u"—"_s);
    EXPECT_EQ(card.meter(0)->accessibleName(), u"Vorez, not played yet"_s);

    // One trend of exactly five, here downwards, is enough to open the column on all four meters,
    // which keeps them aligned.
    card.setData(dataWith({{CognitiveDomain::memory, 640}, {CognitiveDomain::speed, 700}},
        {{CognitiveDomain::memory, -5}, {CognitiveDomain::speed, 4.9}}, CognitiveDomain::memory));
    for (int i = 0; i < 4; ++i)
        EXPECT_TRUE(card.meter(i)->trendColumnShown()) << i;
    EXPECT_EQ(memory()->trendText(), u"-5"_s);
    EXPECT_EQ(memory()->trendColor(), QColor::fromRgba(Accent::red));
    // A meter without a large enough trend of its own gets the column but no text in it.
    EXPECT_EQ(card.meter(2)->trendText(), QString());
    EXPECT_EQ(memory()->accessibleName(), u"Memory, 640 out of 1000, down 5 on last week, lowest"_s);
}

TEST_F(ProgressViewsTest, TheButtonTrainsTheWeakestDomainOrGoesToGames)
{
    int trained = 0;
    // The card takes a single callback, so both buttons raise the same counter.
    BrainScoreCard card([&] { ++trained; });
    card.show();
    auto *train = card.findChild<DomainTrainButton *>(u"desktop_brain_train"_s);
    auto *games = card.findChild<DeskButton *>(u"desktop_brain_go_to_games"_s);
    ASSERT_NE(train, nullptr);
    ASSERT_NE(games, nullptr);

    // A memory score alone: nothing to compare it with, yet memory is the one to train.
    card.setData(dataWith({{CognitiveDomain::memory, 640}}, {}, CognitiveDomain::memory));
    EXPECT_FALSE(card.meter(1)->lowestShown());
    EXPECT_TRUE(train->isVisible());
    EXPECT_FALSE(games->isVisible());
    EXPECT_EQ(train->text(), u"Train memory in Games"_s);
    QTest::mouseClick(train, Qt::LeftButton);
    EXPECT_EQ(trained, 1);

    // With no scores there is no weakest domain, and the games button takes the place of the train
    // button.
    card.setData(dataWith({}, {}, std::nullopt));
    EXPECT_FALSE(train->isVisible());
    EXPECT_TRUE(games->isVisible());
    EXPECT_EQ(games->text(), u"Go to Games"_s);
    QTest::mouseClick(games, Qt::LeftButton);
    EXPECT_EQ(trained, 2);
}

TEST_F(ProgressViewsTest, TilesPerRowFollowTheWidth)
{
    StatTiles tiles;
    tiles.show();
    tiles.setTiles({{u"A"_s, u"a"_s, u"1"_s}, {u"B"_s, u"b"_s, u"2"_s}, {u"C"_s, u"c"_s, u"3"_s},
        {u"Streak"_s, u"1 day"_s, u"1 day"_s}});
    EXPECT_EQ(tiles.tiles().at(3)->accessibleName(), u"Streak: 1 day"_s);
    // The pairs sit on both sides of each switch: 716 still fits four and 715 drops straight to
    // two, never three; 352 fits two and 351 one.
    for (const auto &[width, perRow] : {std::pair{716, 4}, {715, 2}, {352, 2}, {351, 1}}) {
        tiles.resize(width, tiles.heightForWidth(width));
        const QList<QWidget *> shown = tiles.tiles();
        int inFirstRow = 0;
        // Tiles at y 0 form the first row, so counting them gives the number per row.
        for (QWidget *tile : shown)
            inFirstRow += tile->y() == 0 ? 1 : 0;
        EXPECT_EQ(inFirstRow, perRow) << width;
        EXPECT_EQ(shown.at(0)->width(), shown.at(3)->width()) << width;
    }
}

TEST_F(ProgressViewsTest, SessionRowsTheirTextsAndTheSidewaysScroll)
{
    // The zone has to be in place before the local times below are built, since it decides which
    // instants they stand for.
    LocalTimeZone berlin("Europe/Berlin");
    const QDateTime now(QDate(2025, 3, 31), QTime(0, 10));
    SessionsTable table;
    table.show();
    table.setSessions({}, now);
    EXPECT_TRUE(table.findChild<QLabel *>(u"desktop_sessions_empty"_s)->isVisible());
    EXPECT_FALSE(table.scrollArea()->isVisible());

    table.setSessions(
        {
            session(QDateTime(QDate(2025, 3, 30), QTime(23, 30)), 59, u"  "_s, std::nullopt, false, 3),
            session(QDateTime(QDate(2025, 3, 24), QTime(8, 0)), 60, u"Reading"_s, u"ios"_s),
            session(QDateTime(QDate(2024, 12, 28), QTime(18, 45)), 125, std::nullopt, u"linux"_s),
        },
        now);
    ASSERT_EQ(table.shownRows(), 3);
    // A topic of blanks counts as none and gives the default title, and a session that was not
    // completed gets the ended early suffix.
    EXPECT_EQ(table.rowTexts(0),
        (QStringList{u"Yesterday, 11:30 PM"_s, u"Deep Vorez · ended early"_s, u"Not recorded"_s, u"59 min"_s, u"3"_s}));
    EXPECT_EQ(
        table.rowTexts(1), (QStringList{u"24 Mar, 8:00 AM"_s, u"Reading"_s, u"Not recorded"_s, u"1 hr"_s, u"0"_s}));
    // A start in another year adds the year to the date, and 125 minutes split into 2 hr 5 min.
    EXPECT_EQ(table.rowTexts(2),
        (QStringList{u"28 Dec 2024, 6:45 PM"_s, u"Deep Vorez"_s, u"Linux"_s, u"2 hr 5 min"_s, u"0"_s}));
    EXPECT_TRUE(table.deviceMuted(0));
    EXPECT_FALSE(table.deviceMuted(1));

    table.resize(700, table.height());
    // Runs the pending layout work, so the sizes read next are the new ones.
    QApplication::processEvents();
    EXPECT_EQ(table.scrollArea()->widget()->width(), 700);
    EXPECT_EQ(table.scrollArea()->horizontalScrollBar()->maximum(), 0);
    table.resize(500, table.height());
    QApplication::processEvents();
    // At 500 the content stops shrinking at its minimum width and the scroll bar gets a range; at
    // 700 it simply filled the view.
    EXPECT_EQ(table.scrollArea()->widget()->width(), SessionsTable::minimumTableWidth);
    EXPECT_GT(table.scrollArea()->horizontalScrollBar()->maximum(), 0);

    // Fewer sessions later: the rows beyond are hidden, not left showing old values.
    table.setSessions({session(now.addSecs(-600), 5)}, now);
    EXPECT_EQ(table.shownRows(), 1);
    // Ten minutes before 0:10 is exactly midnight, the earliest moment that still counts as today.
    EXPECT_EQ(table.rowTexts(0).first(), u"Today, 12:00 AM"_s);
}

TEST_F(ProgressViewsTest, ChartDrawsBarsAtLeastTwoHighAndOffersAStartWhenEmpty)
{
    int started = 0;
    VorezWeekChart chart([&] { ++started; });
    chart.resize(600, chart.sizeHint().height());
    chart.show();
    const QDateTime now(QDate(2025, 3, 3), QTime(12, 0));

    chart.setValues({0, 0, 0, 0, 0, 0, 0}, now);
    EXPECT_EQ(chart.accessibleName(), u"Vorez time, last 7 days: none yet."_s);
    auto *start = chart.findChild<QAbstractButton *>(u"desktop_week_chart_start"_s);
    ASSERT_NE(start, nullptr);
    EXPECT_TRUE(start->isVisible());
    QTest::mouseClick(start, Qt::LeftButton);
    EXPECT_EQ(started, 1);

    // One minute beside 600 would scale to almost nothing, so column 5 falls back to the minimum
    // height of 2 and still stands on the base line.
    chart.setValues({0, 600, 0, 0, 0, 1, 0}, now);
    EXPECT_FALSE(start->isVisible());
    EXPECT_DOUBLE_EQ(chart.barRect(5).height(), 2);
    EXPECT_DOUBLE_EQ(chart.barRect(5).bottom(), WeekChartLayout::areaTop + WeekChartLayout::areaHeight);
    EXPECT_DOUBLE_EQ(chart.barRect(1).width(), 28);

    QTest::mouseMove(&chart, chart.columnRect(1).center().toPoint());
    EXPECT_EQ(chart.hoveredColumn(), 1);
    // The tooltip waits 80 ms on the test clock: nothing shows at 79, and one more millisecond
    // brings it up.
    clock->advance(79);
    EXPECT_FALSE(QToolTip::isVisible());
    clock->advance(1);
    // The last column is today, 3 March, so column 1 lies five days back on 26 February, and its
    // 600 minutes read as 10h.
    EXPECT_EQ(QToolTip::text(), u"Wed 26 Feb · 10h"_s);
    QTest::mouseMove(&chart, QPoint(10, 10));
    EXPECT_EQ(chart.hoveredColumn(), std::nullopt);
}

} // namespace
