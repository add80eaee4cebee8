#include "await.h"
#include "models/daily_budget.h"
#include "models/gated_app.h"
#include "navigation/navigator.h"
#include "navigation/route.h"
#include "screens/main_shell.h"
#include "shell_fixture.h"
#include "state/vorez_controller.h"

#include <cstdlib>
#include <QAbstractButton>
#include <QCoreApplication>
#include <QLabel>
#include <QTest>

using namespace Qt::StringLiterals;

namespace {

// A row of a page, the screen it opens, that screen's title and its button that picks programs.
struct DesktopWay
{
    const char *row;
    const char *screen;
    const char *title;
    const char *add;
};

const DesktopWay desktopWays[] = {
    {"schedule_limits_pause", "open_pause_screen", "Pause before opening", "open_pause_add"},
    {"schedule_limits_daily", "daily_limit_screen", "Daily limit", "daily_limit_add_allowed"},
};

// Each row of the Schedule page's limits card, clicked in the real shell, opens its screen as a
// full page at the narrow width, and the screen's back arrow returns to the page; in both themes.
class DesktopReachTest : public ShellFixture, public ::testing::WithParamInterface<bool>
{
protected:
    void settle()
    {
        drain();
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    }
    template <typename T = QWidget> T *find(const QString &key) const { return navigator->findChild<T *>(key); }
};

TEST_P(DesktopReachTest, LimitsRowsOpenTheirScreensAndBackReturnsToTheSchedulePage)
{
    const bool dark = GetParam();
    startSignedIn(dark);
    awaitOrFail(controller().saveGatedApp({.packageName = u"firefox"_s, .appName = u"Firefox"_s}));
    // A limit that is on, so the daily-limit screen shows its controls in the pictures.
    DailyBudget budget;
    budget.enabled = true;
    budget.limitMinutes = 90;
    awaitOrFail(controller().saveDailyBudget(budget));
    MainShell *shell = showShell();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(navigator.get()));
    QTest::mouseClick(find(u"sidebar_item_schedule"_s), Qt::LeftButton);
    settle();
    ASSERT_EQ(shell->tab(), MainShell::schedule);

    for (const DesktopWay &way : desktopWays) {
        SCOPED_TRACE(way.row);
        auto *row = find<QAbstractButton>(QString::fromLatin1(way.row));
        ASSERT_NE(row, nullptr);
        ASSERT_TRUE(row->isVisible());
        QTest::mouseClick(row, Qt::LeftButton);
        settle();

        ASSERT_EQ(navigator->routes().size(), 2);
        QWidget *page = navigator->topRoute()->content();
        EXPECT_EQ(page->objectName(), u"schedule_narrow_page"_s);
        auto *screen = page->findChild<QWidget *>(QString::fromLatin1(way.screen));
        ASSERT_NE(screen, nullptr);
        EXPECT_EQ(page->findChild<QLabel *>(u"limit_page_title"_s)->text(), QString::fromLatin1(way.title));
        // Centred, at most 720 wide, over the whole window.
        EXPECT_EQ(page->width(), navigator->width());
        EXPECT_EQ(screen->width(), 720);
        EXPECT_LE(std::abs(screen->x() - (page->width() - screen->x() - screen->width())), 1);
        saveScreenshot(*navigator,
            u"desktop_schedule_%1_%2"_s.arg(QString::fromLatin1(way.screen), dark ? u"dark"_s : u"light"_s));
        // The program picker over the screen.
        QTest::mouseClick(page->findChild<QAbstractButton *>(QString::fromLatin1(way.add)), Qt::LeftButton);
        settle();
        ASSERT_EQ(navigator->routes().size(), 3);
        saveScreenshot(*navigator,
            u"desktop_schedule_%1_picker_%2"_s.arg(QString::fromLatin1(way.screen), dark ? u"dark"_s : u"light"_s));
        navigator->pop();
        settle();

        QTest::mouseClick(page->findChild<QAbstractButton *>(u"limit_page_back"_s), Qt::LeftButton);
        settle();
        EXPECT_EQ(navigator->routes().size(), 1);
        EXPECT_EQ(shell->tab(), MainShell::schedule);
        EXPECT_TRUE(row->isVisible());
    }
}

INSTANTIATE_TEST_SUITE_P(Themes, DesktopReachTest, ::testing::Values(true, false),
    [](const ::testing::TestParamInfo<bool> &info) { return info.param ? "Dark" : "Light"; });

} // namespace
