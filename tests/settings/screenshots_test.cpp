#include "await.h"
#include "navigation/navigator.h"
#include "screens/rewards/rewards_screen.h"
#include "screens/settings/settings_screen.h"
#include "screens/streak/streak_screen.h"
#include "settings_fixture.h"
#include "state/vorez_controller.h"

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
    const auto save = [&](QWidget *screen, const QString &name) {
        navigator->pushRoute(RouteKind::page, screen);
        settleAll();
        for (const bool dark : {true, false}) {
            awaitOrFail(controller().toggleDarkMode(dark));
            settleAll();
            saveScreenshot(*navigator, name + (dark ? u"_dark"_s : u"_light"_s));
        }
        awaitOrFail(controller().toggleDarkMode(true));
        navigator->removeRoute(navigator->routeOf(screen));
        settleAll();
    };
    save(new SettingsScreen(controller()), u"settings"_s);
    save(new StreakScreen(controller()), u"streak"_s);
    save(new RewardsScreen(controller()), u"rewards"_s);
}

} // namespace
