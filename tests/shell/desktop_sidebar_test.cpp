/*
 * Checks the sidebar's wording first through plain calls, then through a live widget. Values go in
 * as one set through setValues and are read back from the child items by index or object name.
 * Clicks come out through the callback given to the constructor. The theme is state shared by the
 * whole process, so the widget tests use a fixture that sets it.
 */
#include "desktop/desktop_sidebar.h"
#include "desktop/elided_line.h"
#include "desktop/sidebar_nav_item.h"
#include "desktop/sidebar_text.h"
#include "ui/app_colors.h"
#include "widgets/desk/desk.h"
#include "widgets/nav_icon.h"

#include <gtest/gtest.h>
#include <QTest>

using namespace Qt::StringLiterals;

namespace {

// Key hints take a zero-based index and show a one-based number, so index 3 reads as Ctrl+4.
TEST(SidebarText, Texts)
{
    EXPECT_EQ(SidebarText::keyHint(0), QStringLiteral("Ctrl 1"));
    EXPECT_EQ(SidebarText::spokenKeyHint(3), QStringLiteral("Ctrl+4"));

    // A missing, empty or blank name falls back to You, and a real name loses its outer spaces but
    // keeps the inner one.
    const std::pair<std::optional<QString>, QString> names[]
        = {{std::nullopt, u"You"_s}, {u""_s, u"You"_s}, {u"  \t "_s, u"You"_s}, {u"  Ada Byron "_s, u"Ada Byron"_s}};
    for (const auto &[name, shown] : names)
        EXPECT_EQ(SidebarText::displayName(name), shown) << shown.toStdString();

    EXPECT_EQ(SidebarText::streakLine(0, 0), QStringLiteral("0 days · 0 XP"));
    EXPECT_EQ(SidebarText::streakLine(1, 70), QStringLiteral("1 day · 70 XP"));
    EXPECT_EQ(SidebarText::streakLine(12, 1250), QStringLiteral("12 days · 1250 XP"));

    // Remaining milliseconds round up to whole seconds, so 1001 shows 00:02 and 1 ms still shows
    // 00:01. The hour part appears from 3'600'000 on, and no value gives no text.
    const std::pair<std::optional<qint64>, std::optional<QString>> countdowns[]
        = {{std::nullopt, std::nullopt}, {1, u"00:01"_s}, {1000, u"00:01"_s}, {1001, u"00:02"_s},
            {1'499'000, u"24:59"_s}, {3'600'000, u"1:00:00"_s}, {3'600'001, u"1:00:01"_s}};
    for (const auto &[remaining, text] : countdowns)
        EXPECT_EQ(SidebarText::countdown(remaining), text) << remaining.value_or(-1);
}

class DesktopSidebarTest : public ::testing::Test
{
protected:
    void SetUp() override { AppColors::setDark(true); }
    // ColoursFollowTheTheme switches the shared theme midway; if it stopped early, light colours
    // would otherwise stay on for later tests.
    void TearDown() override { AppColors::setDark(true); }
};

TEST_F(DesktopSidebarTest, ShowsSelectionCountdownAndProfile)
{
    QList<int> asked;
    DesktopSidebar sidebar([&](int index) { asked.append(index); });
    sidebar.resize(DesktopSidebar::sidebarWidth, 700);
    sidebar.show();

    // Fields left out keep their defaults, which is what the line with 0 days and 0 XP below
    // relies on.
    sidebar.setValues({.selectedIndex = 2, .userName = u"   "_s});
    for (int index = 0; index < 4; ++index) {
        SidebarNavItem *item = sidebar.item(index);
        EXPECT_EQ(item->selected(), index == 2);
        EXPECT_EQ(item->icon()->color(), index == 2 ? Desk::accentText() : Desk::mutedText());
        EXPECT_EQ(item->accessibleDescription(), SidebarText::spokenKeyHint(index));
    }
    auto *games = sidebar.findChild<SidebarNavItem *>(QStringLiteral("sidebar_item_vorez"));
    ASSERT_NE(games, nullptr);
    EXPECT_EQ(games->accessibleName(), QStringLiteral("Games & progress"));
    EXPECT_EQ(games->icon()->glyph(), NavGlyph::vorez);
    EXPECT_EQ(sidebar.findChild<ElidedLine *>(QStringLiteral("sidebar_user_name"))->text(), QStringLiteral("You"));
    EXPECT_EQ(
        sidebar.findChild<ElidedLine *>(QStringLiteral("sidebar_streak"))->text(), QStringLiteral("0 days · 0 XP"));

    // 1'498'200 ms is 1498.2 s, which rounds up to 1499 s, or 24 min 59 s.
    sidebar.setValues(
        {.selectedIndex = 0, .sessionRemainingMs = 1'498'200, .userName = u"Ada"_s, .streakDays = 1, .xp = 30});
    SidebarNavItem *home = sidebar.item(0);
    EXPECT_EQ(home->countdown(), QStringLiteral("24:59"));
    EXPECT_EQ(home->accessibleName(), QStringLiteral("Home, session 24:59 left"));
    // The countdown goes to the Home item, so its neighbour has none even while a session runs.
    EXPECT_EQ(sidebar.item(1)->countdown(), std::nullopt);
    EXPECT_EQ(
        sidebar.findChild<ElidedLine *>(QStringLiteral("sidebar_streak"))->text(), QStringLiteral("1 day · 30 XP"));

    // A click asks the shell; the selection follows only the values the shell hands back.
    QTest::mouseClick(sidebar.item(3), Qt::LeftButton);
    EXPECT_EQ(asked, QList<int>{3});
    EXPECT_TRUE(home->selected());
    EXPECT_FALSE(sidebar.item(3)->selected());
}

// Values are set once, before either switch, so the colours must follow the theme without a fresh
// setValues.
TEST_F(DesktopSidebarTest, ColoursFollowTheTheme)
{
    DesktopSidebar sidebar({});
    sidebar.setValues({.selectedIndex = 1});
    AppColors::setDark(false);
    EXPECT_EQ(sidebar.item(1)->icon()->color(), QColor::fromRgba(0xFF0047D4));
    // The selected item's fill is a faint tint whose strength differs by theme; the tolerance
    // absorbs the rounding of the stored alpha.
    EXPECT_NEAR(sidebar.item(1)->fillTarget().alphaF(), 0.09, 0.001);
    EXPECT_EQ(sidebar.item(0)->icon()->color(), QColor::fromRgba(0xFF64748B));
    EXPECT_EQ(sidebar.item(0)->fillTarget().alpha(), 0);
    AppColors::setDark(true);
    EXPECT_EQ(sidebar.item(1)->icon()->color(), QColor::fromRgba(0xFF60A5FA));
    EXPECT_NEAR(sidebar.item(1)->fillTarget().alphaF(), 0.16, 0.001);
}

} // namespace
