/*
 * Checks that the splash screen keeps its two callbacks apart and that its layout pins the logo to
 * the top and the buttons to the bottom at different heights.
 */
#include "screens/splash_screen.h"
#include "test_environment.h"

#include <QAbstractButton>

namespace {

class SplashScreenTest : public TestEnvironment
{
};

TEST_F(SplashScreenTest, EachButtonCallsItsOwnCallbackOnly)
{
    int created = 0;
    int signedIn = 0;
    SplashScreen splash([&created]() { ++created; }, [&signedIn]() { ++signedIn; });
    splash.createAccountButton()->click();
    EXPECT_EQ(created, 1);
    EXPECT_EQ(signedIn, 0);
    splash.signInButton()->click();
    EXPECT_EQ(created, 1);
    EXPECT_EQ(signedIn, 1);
}

TEST_F(SplashScreenTest, ButtonsStayAtTheBottomAndTheLogoAtTheTop)
{
    SplashScreen splash({}, {});
    splash.show();
    for (const int height : {760, 1100}) {
        splash.resize(420, height);
        // Applies the new size at once, without waiting for events.
        splash.layout()->activate();
        // QRect::bottom() is top + height - 1, hence the extra 1: a height of 760 gives 735.
        EXPECT_EQ(splash.signInButton()->geometry().bottom(), height - 24 - 1) << height;
        EXPECT_EQ(splash.findChild<QWidget *>(QStringLiteral("splash_logo"))->geometry().top(), 24) << height;
    }
}

} // namespace
