/*
 * Renders the settings, streak and rewards screens and the account deletion dialog, and saves a
 * picture of the navigator for each theme. Both tests start signed in, show the root shell, and
 * call settleAll() after a theme change so that the picture is taken once queued work has run. The
 * second test also measures pixels, so it can fail on a missing tint. Both put the dark theme back
 * at the end.
 */
#include "await.h"
#include "navigation/navigator.h"
#include "screens/rewards/rewards_screen.h"
#include "screens/settings/settings_dialogs.h"
#include "screens/settings/settings_screen.h"
#include "screens/streak/streak_screen.h"
#include "settings_fixture.h"
#include "state/vorez_controller.h"
#include "widgets/icon_square.h"

#include <QAbstractButton>

using namespace Qt::StringLiterals;

namespace {

class SettingsScreenshots : public SettingsFixture
{
};

// Pictures of the settings, streak and rewards screens in both themes, for a person to look at.
TEST_F(SettingsScreenshots, SavesBothThemes)
{
    startSignedIn(true);
    showRootShell();
    navigator->resize(1200, 900);
    // Shows one screen as a page and saves it twice: "settings" gives settings_dark, then
    // settings_light.
    const auto save = [&](QWidget *screen, const QString &name) {
        navigator->pushRoute(RouteKind::page, screen);
        settleAll();
        for (const bool dark : {true, false}) {
            awaitOrFail(controller().toggleDarkMode(dark));
            settleAll();
            saveScreenshot(*navigator, name + (dark ? u"_dark"_s : u"_light"_s));
        }
        // The loop ends in light, so dark is restored before the next screen is built on the
        // shell.
        awaitOrFail(controller().toggleDarkMode(true));
        navigator->removeRoute(navigator->routeOf(screen));
        settleAll();
    };
    save(new SettingsScreen(controller()), u"settings"_s);
    save(new StreakScreen(controller()), u"streak"_s);
    save(new RewardsScreen(controller()), u"rewards"_s);
}

// The question before an account is deleted, at the smallest window: its warning sign on a red
// tint, in both themes.
TEST_F(SettingsScreenshots, DeleteAccountQuestionAtTheSmallestWindow)
{
    startSignedIn(true);
    showRootShell();
    navigator->resize(760, 560);
    SettingsScreen *screen = openSettingsFromGear();
    ASSERT_NE(screen, nullptr);
    screen->findChild<QAbstractButton *>(u"settings_delete_account"_s)->click();
    settleAll();
    // The cast gives null for any other content, so the assertion below also proves that the click
    // opened this dialog.
    auto *dialog = qobject_cast<DeleteAccountConfirmDialog *>(navigator->topRoute()->content());
    ASSERT_NE(dialog, nullptr);
    for (const bool dark : {true, false}) {
        awaitOrFail(controller().toggleDarkMode(dark));
        settleAll();
        saveScreenshot(*navigator, u"settings_delete_account_"_s + (dark ? u"dark"_s : u"light"_s));
        auto *warning = dialog->findChild<IconSquare *>(u"settings_delete_warning"_s);
        ASSERT_NE(warning, nullptr);
        EXPECT_EQ(warning->glyph(), u'\ue002');
        EXPECT_EQ(warning->look().accent, QColor::fromRgba(0xFFEF4444));
        // Beside the glyph the square is redder than the dialog just outside it.
        const QImage picture = dialog->grab().toImage();
        // Samples 4 px inside the square's left edge at half its height; moving 8 px left lands 4
        // px outside it.
        const QPoint inside = warning->mapTo(dialog, QPoint(4, warning->height() / 2));
        const QColor tint = picture.pixelColor(inside);
        const QColor outside = picture.pixelColor(inside - QPoint(8, 0));
        // Red minus blue is 0 for any grey, dark or light, so one margin serves both themes:
        // beside a grey dialog the tint's red must exceed its blue by more than 15.
        EXPECT_GT(tint.red() - tint.blue(), outside.red() - outside.blue() + 15)
            << tint.name().toStdString() << " beside " << outside.name().toStdString();
    }
    awaitOrFail(controller().toggleDarkMode(true));
}

} // namespace
