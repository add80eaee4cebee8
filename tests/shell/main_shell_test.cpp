/*
 * Clicks through the whole shell and reads the outcome back from widgets found by object name. The
 * fixture signs a user in or out before the shell is shown, since that state decides between the
 * welcome screen and the pages with their sidebar. Page switches go through mouse clicks on the
 * sidebar's items, while a session is started on the controller, and the home page and the sidebar
 * are expected to follow it. Time moves by advancing the fixture's clock and then ticking the
 * controller.
 */
#include "await.h"
#include "desktop/desktop_sidebar.h"
#include "desktop/sidebar_nav_item.h"
#include "navigation/navigator.h"
#include "screens/main_shell.h"
#include "shell_fixture.h"
#include "state/vorez_controller.h"

#include <QLineEdit>
#include <QStackedWidget>
#include <QTest>
#include <QVBoxLayout>

using namespace Qt::StringLiterals;

namespace {

class MainShellTest : public ShellFixture
{
protected:
    QWidget *child(const QString &key) const { return navigator->findChild<QWidget *>(key); }
};

TEST_F(MainShellTest, WithoutAUserTheWelcomeScreenShowsAndItsSignInOpensOverIt)
{
    startSignedOut();
    showShell();
    ASSERT_NE(child(u"splash_screen"_s), nullptr);
    EXPECT_TRUE(child(u"splash_screen"_s)->isVisible());
    EXPECT_EQ(child(u"desktop_sidebar"_s), nullptr);

    QTest::mouseClick(static_cast<QAbstractButton *>(child(u"splash_sign_in"_s)), Qt::LeftButton);
    ASSERT_EQ(navigator->routes().size(), 2);
    EXPECT_EQ(navigator->topRoute()->content()->objectName(), u"auth_screen"_s);
}

TEST_F(MainShellTest, PagesSwitchFromTheSidebarAndKeepTheirState)
{
    startSignedIn();
    MainShell *shell = showShell();
    ASSERT_NE(shell->sidebar(), nullptr);
    EXPECT_EQ(shell->currentPage(), shell->page(MainShell::home));
    EXPECT_TRUE(shell->sidebar()->item(0)->selected());

    // The field goes into the live page's own layout, so it lasts only if the shell hides and
    // shows one page object. A page built anew on each switch would come back without the field
    // and its text.
    auto *typed = new QLineEdit;
    shell->page(MainShell::schedule)->layout()->addWidget(typed);

    QTest::mouseClick(child(u"sidebar_item_schedule"_s), Qt::LeftButton);
    EXPECT_EQ(shell->tab(), MainShell::schedule);
    EXPECT_EQ(shell->currentPage()->objectName(), u"shell_page_schedule"_s);
    EXPECT_TRUE(shell->sidebar()->item(1)->selected());
    EXPECT_FALSE(shell->sidebar()->item(0)->selected());
    QTest::keyClicks(typed, u"half a thought"_s);

    QTest::mouseClick(child(u"sidebar_item_notes"_s), Qt::LeftButton);
    EXPECT_EQ(shell->currentPage()->objectName(), u"shell_page_notes"_s);
    EXPECT_FALSE(typed->isVisible());
    QTest::mouseClick(child(u"sidebar_item_schedule"_s), Qt::LeftButton);
    EXPECT_TRUE(typed->isVisible());
    EXPECT_EQ(typed->text(), u"half a thought"_s);
}

TEST_F(MainShellTest, HomeTabFollowsTheSessionAndTheSidebarCountsDown)
{
    startSignedIn(true, u"  "_s);
    MainShell *shell = showShell();
    auto *home = qobject_cast<QStackedWidget *>(shell->page(MainShell::home));
    ASSERT_NE(home, nullptr);
    EXPECT_EQ(home->currentWidget()->objectName(), u"desktop_home"_s);
    EXPECT_EQ(shell->sidebar()->item(0)->countdown(), std::nullopt);

    awaitOrFail(controller().startSession(VorezActivityType::deepWork, {}, 25, VorezMode::normal));
    EXPECT_EQ(home->currentWidget()->objectName(), u"desktop_session_page"_s);
    EXPECT_EQ(shell->sidebar()->item(0)->countdown(), u"25:00"_s);
    EXPECT_EQ(shell->sidebar()->item(0)->accessibleName(), u"Home, session 25:00 left"_s);
    EXPECT_EQ(shell->tab(), MainShell::home);

    // This is one second past the 25 minutes, 1,501,000 ms in all. The tick makes the controller
    // look at the new time, and the drain lets the work that follows finish before the checks.
    clock->advance(25 * 60'000 + 1000);
    controller().tickSessionForTests();
    drain();
    EXPECT_EQ(home->currentWidget()->objectName(), u"desktop_home"_s);
    EXPECT_EQ(shell->sidebar()->item(0)->countdown(), std::nullopt);
}

} // namespace
