/*
 * Drives settings rows and groups in a real window with simulated mouse and key input, then looks
 * at their child widgets, found by object name, and at rendered pixels. A test adds its widgets to
 * the fixture's column and calls show() before it sends input or reads visibility and geometry,
 * since these depend on a laid out, exposed window. The light or dark theme is state shared by the
 * whole process, which some tests switch while the widgets are alive.
 */
#include "test_environment.h"
#include "ui/app_colors.h"
#include "ui/material_icons.h"
#include "widgets/clamped_text.h"
#include "widgets/icon_view.h"
#include "widgets/settings_list/settings_group.h"
#include "widgets/settings_list/settings_tile.h"
#include "widgets/toggle_switch.h"

#include <QLabel>
#include <QTest>
#include <QtMath>
#include <QVBoxLayout>

using namespace Qt::StringLiterals;

namespace {

// Tiles receive the address of this function, not a color value.
QColor cyan()
{
    return QColor::fromRgba(0xFF00D2FF);
}

class SettingsListTest : public TestEnvironment
{
protected:
    void SetUp() override
    {
        TestEnvironment::SetUp();
        window = std::make_unique<QWidget>();
        column = new QVBoxLayout(window.get());
        window->resize(420, 600);
    }
    void TearDown() override
    {
        // The widgets go first, so the theme switch below no longer reaches them. Dark is put back
        // because a test may end in the light theme and the next one expects to start in dark.
        window.reset();
        AppColors::setDark(true);
        TestEnvironment::TearDown();
    }

    // The layout is installed on the window, so adding a widget makes the window its parent. The
    // tests therefore create widgets with plain new and leave their deletion to window.reset().
    template <typename T> T *add(T *widget)
    {
        column->addWidget(widget);
        return widget;
    }
    void show()
    {
        // The stretch takes the spare height, so the rows stay at the top at their own height.
        // Call this once, after the last add().
        column->addStretch(1);
        window->show();
        // A failed ASSERT leaves this function only; the calling test goes on.
        ASSERT_TRUE(QTest::qWaitForWindowExposed(window.get()));
    }
    // A point on the row's title, away from its trailing part.
    static QPoint onTitle(const SettingsTile *tile) { return tile->findChild<QLabel *>()->geometry().center(); }

    std::unique_ptr<QWidget> window;
    QVBoxLayout *column = nullptr;
};

TEST_F(SettingsListTest, RowWithActionRunsItByMouseAndKeyboard)
{
    int taps = 0;
    auto *tile = add(new SettingsTile(MaterialIcons::settings, &cyan, u"Change your goals"_s,
        u"Redo the questions from setup"_s, u"2 on"_s, nullptr, [&taps] { ++taps; }));
    show();
    EXPECT_TRUE(tile->findChild<QWidget *>(u"settings_tile_chevron"_s)->isVisible());
    EXPECT_TRUE(tile->findChild<QWidget *>(u"settings_tile_badge"_s)->isVisible());
    EXPECT_EQ(tile->accessibleName(), u"Change your goals"_s);
    EXPECT_EQ(tile->accessibleDescription(), u"Redo the questions from setup, 2 on"_s);

    QTest::mouseClick(tile, Qt::LeftButton, {}, onTitle(tile));
    EXPECT_EQ(taps, 1);
    EXPECT_EQ(tile->focusPolicy(), Qt::TabFocus);
    tile->setFocus();
    // One tap came from the mouse and each of the three keys adds one, which makes 4.
    for (const Qt::Key key : {Qt::Key_Space, Qt::Key_Return, Qt::Key_Enter})
        QTest::keyClick(tile, key);
    EXPECT_EQ(taps, 4);

    // The tile already exists, so this checks that its chevron follows a theme change and not just
    // the theme it was built in.
    AppColors::setDark(false);
    EXPECT_EQ(tile->findChild<IconView *>(u"settings_tile_chevron"_s)->color().rgba(), 0xFF64748B);
}

TEST_F(SettingsListTest, RowWithoutActionReactsToNothingUntilGivenOne)
{
    int taps = 0;
    auto *tile = add(new SettingsTile(
        MaterialIcons::info, &cyan, u"Runs in the tray"_s, u"Closing the window keeps Stellwick running."_s, u"On"_s));
    show();
    EXPECT_FALSE(tile->findChild<QWidget *>(u"settings_tile_chevron"_s)->isVisible());
    EXPECT_TRUE(tile->findChild<QWidget *>(u"settings_tile_badge"_s)->isVisible()) << "a badge needs no action";
    EXPECT_EQ(tile->focusPolicy(), Qt::NoFocus);
    // Press and release are sent apart so that the state between them can be read: a row without
    // an action must not even look pressed.
    QTest::mousePress(tile, Qt::LeftButton, {}, onTitle(tile));
    EXPECT_FALSE(tile->isDown());
    QTest::mouseRelease(tile, Qt::LeftButton, {}, onTitle(tile));

    tile->setOnTap([&taps] { ++taps; });
    EXPECT_TRUE(tile->findChild<QWidget *>(u"settings_tile_chevron"_s)->isVisible());
    QTest::mouseClick(tile, Qt::LeftButton, {}, onTitle(tile));
    EXPECT_EQ(taps, 1);
    // An empty function takes the action away again, so the click below leaves the count at 1.
    tile->setOnTap({});
    QTest::mouseClick(tile, Qt::LeftButton, {}, onTitle(tile));
    EXPECT_EQ(taps, 1);
}

TEST_F(SettingsListTest, TrailingSwitchKeepsItsOwnClicks)
{
    int taps = 0;
    auto *toggle = new ToggleSwitch;
    // A trailing widget takes the place of both chevron and badge: the badge text is passed here,
    // yet neither child is created. The subtitle differs, as its widget exists even without a text
    // and is just hidden.
    auto *tile = add(new SettingsTile(MaterialIcons::settings, &cyan, u"Start at sign-in"_s, std::nullopt, u"ignored"_s,
        toggle, [&taps] { ++taps; }));
    show();
    EXPECT_EQ(tile->findChild<QWidget *>(u"settings_tile_chevron"_s), nullptr) << "the trailing view replaces it";
    EXPECT_EQ(tile->findChild<QWidget *>(u"settings_tile_badge"_s), nullptr);
    EXPECT_FALSE(tile->findChild<ClampedText *>(u"settings_tile_subtitle"_s)->isVisible());

    // The switch lies inside the row, so its click must not also run the row's action. The reverse
    // holds below: a tap on the title counts once and leaves the switch as it was.
    QTest::mouseClick(toggle, Qt::LeftButton);
    EXPECT_TRUE(toggle->isChecked());
    EXPECT_EQ(taps, 0);
    QTest::mouseClick(tile, Qt::LeftButton, {}, onTitle(tile));
    EXPECT_EQ(taps, 1);
    EXPECT_TRUE(toggle->isChecked());
    toggle->setFocus();
    QTest::keyClick(toggle, Qt::Key_Space);
    EXPECT_FALSE(toggle->isChecked());
    EXPECT_EQ(taps, 1);
}

TEST_F(SettingsListTest, SubtitleKeepsToTwoLines)
{
    // Six repeats are far too long for two lines in a window 420 wide, so the text has to be cut.
    const QString longText = u"Keeps schedules and block rules working after a restart. "_s.repeated(6);
    auto *tile = add(new SettingsTile(MaterialIcons::settings, &cyan, u"Start at sign-in"_s, longText));
    show();
    const auto *subtitle = tile->findChild<ClampedText *>(u"settings_tile_subtitle"_s);
    const QStringList lines = subtitle->linesFor(subtitle->width());
    ASSERT_EQ(lines.size(), 2);
    EXPECT_TRUE(lines.last().endsWith(u'…')) << lines.last().toStdString();
    // Two lines of 1.3 * 12 make 31.2, rounded up to 32 so the second line is not cut off.
    EXPECT_EQ(subtitle->height(), qCeil(2 * 1.3 * 12));
    tile->setSubtitle(u"Short"_s);
    EXPECT_EQ(subtitle->linesFor(subtitle->width()), QStringList{u"Short"_s});
}

// The divider sits in the 1-pixel gap under each shown row but the last, indented 70.
TEST_F(SettingsListTest, GroupDividesShownRowsOnly)
{
    const QList<QWidget *> rows{new SettingsTile(MaterialIcons::settings, &cyan, u"One"_s),
        new SettingsTile(MaterialIcons::settings, &cyan, u"Two"_s),
        new SettingsTile(MaterialIcons::settings, &cyan, u"Three"_s)};
    auto *group = add(new SettingsGroup(u"Preferences"_s, rows, u"3 apps on your list"_s));
    // Hiding the middle row makes One and Three neighbors, so a single divider is expected between
    // them.
    rows[1]->hide();
    show();
    EXPECT_EQ(group->findChild<QLabel *>(u"settings_group_title"_s)->text(), u"PREFERENCES"_s);
    EXPECT_EQ(group->findChild<QLabel *>(u"settings_group_caption"_s)->text(), u"3 apps on your list"_s);
    group->setCaption(std::nullopt);
    EXPECT_FALSE(group->findChild<QLabel *>(u"settings_group_caption"_s)->isVisible());

    for (const bool dark : {true, false}) {
        AppColors::setDark(dark);
        const QImage image = rows[0]->parentWidget()->grab().toImage();
        // QRect::bottom() is the last row of pixels inside the rectangle, so adding 1 gives the
        // gap itself. The third row starting right after it shows that the hidden row takes up no
        // space, not even a second gap.
        const int gap = rows[0]->geometry().bottom() + 1;
        ASSERT_EQ(rows[2]->geometry().top(), gap + 1);
        const QRgb hairline = dark ? 0xFF1E293B : 0xFFE2E8F0;
        EXPECT_EQ(image.pixel(70, gap), hairline) << dark;
        EXPECT_EQ(image.pixel(image.width() - 30, gap), hairline) << dark;
        // Pixel 69 is the last one before the indent of 70, so the line must not have begun there.
        EXPECT_NE(image.pixel(69, gap), hairline) << dark;
    }
}

} // namespace
