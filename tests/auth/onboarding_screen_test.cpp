/*
 * Walks through the four onboarding pages (name, age, goals, ready; numbered 0 to 3) over the fake
 * state object. The answers are handed to the state when the goals button is pressed, and the
 * start button then marks onboarding as done and opens the shell. The tests check the current
 * page, the chosen goals and the fake's list of calls. Submitting runs on after the page has
 * turned, so they wait for submitting() to end before reading its result.
 */
#include "auth_fixture.h"
#include "await.h"
#include "screens/onboarding/onboarding_screen.h"
#include "screenshots.h"
#include "ui/app_colors.h"
#include "widgets/auth/auth_primary_button.h"

#include <QLabel>
#include <QTest>
#include <QWheelEvent>

using namespace Qt::StringLiterals;

namespace {

class OnboardingScreenTest : public AuthFixture
{
protected:
    // The profile goes into the state before the screen is built on it, so that the name field can
    // be filled from it. Without an argument the state keeps the user it already has.
    OnboardingScreen *open(std::optional<QString> profileName = std::nullopt)
    {
        if (profileName) {
            UserProfile profile;
            profile.name = *profileName;
            state.setUser(profile);
        }
        screen = new OnboardingScreen(state);
        navigator->pushRoute(RouteKind::page, screen);
        settle();
        return screen;
    }
    AuthPrimaryButton *button(const QString &name) const { return onTop<AuthPrimaryButton>(name); }
    // The index is the goal's place on the page and not in the selection: 0 and 1 are the two
    // goals chosen at the start.
    void tapGoal(int index) const { press(u"onboarding_goal_%1"_s.arg(index)); }

    OnboardingScreen *screen = nullptr;
};

TEST_F(OnboardingScreenTest, NamePrefill)
{
    // The two stock member names count as no name and leave the field empty. A name of the user's
    // own is shown as stored, spaces included.
    const std::vector<std::pair<std::optional<QString>, QString>> cases{
        {std::nullopt, QString()},
        {u"Vorez Champion"_s, QString()},
        {u"Stellwick Member"_s, QString()},
        {u" Ann "_s, u" Ann "_s},
    };
    for (const auto &[profileName, shown] : cases) {
        // open() does not clear the user for a row without a name, so the profile of an earlier
        // row has to be removed here.
        state.setUser(std::nullopt);
        open(profileName);
        EXPECT_EQ(onTop<QLineEdit>(u"onboarding_name"_s)->text(), shown);
        navigator->pop();
        settle();
    }
}

TEST_F(OnboardingScreenTest, BlankNameKeepsTheFirstPage)
{
    open();
    typeInto(u"onboarding_name"_s, u"   "_s);
    EXPECT_EQ(button(u"onboarding_name_continue"_s)->look(), AuthPrimaryButton::Look::disabled);
    // The Return key is a second way forward and must obey the same rule as the disabled button.
    QTest::keyClick(onTop<QLineEdit>(u"onboarding_name"_s), Qt::Key_Return);
    EXPECT_EQ(screen->currentPage(), 0);
    typeInto(u"onboarding_name"_s, u"Bo"_s);
    QTest::keyClick(onTop<QLineEdit>(u"onboarding_name"_s), Qt::Key_Return);
    EXPECT_EQ(screen->currentPage(), 1);
}

TEST_F(OnboardingScreenTest, GoalsKeepTheirOrderAndNeverFallBelowOne)
{
    open();
    // Two goals are chosen from the start, so the first tap below removes one and does not add it.
    EXPECT_EQ(screen->selectedGoals(), (QStringList{u"Vorez & Self-Control"_s, u"Learning & Memory"_s}));
    tapGoal(0); // removed
    tapGoal(1); // the only one: stays
    EXPECT_EQ(screen->selectedGoals(), QStringList{u"Learning & Memory"_s});
    EXPECT_EQ(button(u"onboarding_goals_continue"_s)->text(), u"Continue · 1 selected"_s);
    // Newly chosen goals go to the end of the list. The order matters beyond this page, because
    // the submit joins the goals in it.
    tapGoal(3);
    tapGoal(0);
    EXPECT_EQ(screen->selectedGoals(),
        (QStringList{u"Learning & Memory"_s, u"Deep Productivity"_s, u"Vorez & Self-Control"_s}));
    tapGoal(1);
    tapGoal(1); // removed and added again: to the end
    EXPECT_EQ(screen->selectedGoals(),
        (QStringList{u"Deep Productivity"_s, u"Vorez & Self-Control"_s, u"Learning & Memory"_s}));
    EXPECT_EQ(button(u"onboarding_goals_continue"_s)->text(), u"Continue · 3 selected"_s);
}

TEST_F(OnboardingScreenTest, SubmitsTheAnswersAndOpensTheShellAsTheOnlyPage)
{
    int shells = 0;
    OnboardingScreen::setShellFactory([&shells]() {
        ++shells;
        auto *shell = new QWidget;
        shell->setObjectName(u"main_shell"_s);
        return shell;
    });
    state.completed = false;
    // A stock name leaves the field empty, which is what keeps the name button disabled in the
    // next step.
    open(u"Stellwick Member"_s);
    press(u"onboarding_name_continue"_s); // disabled: nothing typed
    EXPECT_EQ(screen->currentPage(), 0);
    press(u"onboarding_age_18 - 24"_s);
    // The object name and the submitted value use a hyphen, while the visible text has an en dash.
    EXPECT_EQ(onTop<QAbstractButton>(u"onboarding_age_18 - 24"_s)->text(), u"18 – 24"_s);
    press(u"onboarding_age_35 - 44"_s);
    // The ages exclude each other: choosing 35 - 44 releases the earlier choice.
    EXPECT_FALSE(onTop<QAbstractButton>(u"onboarding_age_18 - 24"_s)->isChecked());
    tapGoal(2);
    press(u"onboarding_goals_continue"_s);
    EXPECT_EQ(screen->currentPage(), 3) << "the ready page shows at once";
    ASSERT_TRUE(waitUntil([&]() { return !screen->submitting(); }));
    // The two preset goals come first and the tapped one last. With no name typed, a stock name is
    // submitted in its place, while the title below leaves the name out.
    EXPECT_EQ(state.calls,
        QStringList{u"submit 35 - 44 | Vorez & Self-Control, Learning & Memory, Brain Training | Vorez Champion"_s});
    EXPECT_EQ(onTop<QLabel>(u"onboarding_ready_title"_s)->text(), u"You’re all set"_s);

    press(u"onboarding_start"_s);
    // The shell is recognised by the object name that the factory gave it.
    ASSERT_TRUE(waitForTop(u"main_shell"_s));
    EXPECT_EQ(navigator->routes().size(), 1) << "nothing to go back to";
    EXPECT_TRUE(state.completed);
    EXPECT_EQ(shells, 1);
}

TEST_F(OnboardingScreenTest, FailedSubmitIsLoggedAndFinishingStillWorks)
{
    // Makes the fake throw "disk full" from the submit. The error may only reach the log: the
    // ready page still appears, and the start button still completes onboarding.
    state.failSubmit = true;
    open(u"Ann"_s);
    press(u"onboarding_goals_continue"_s);
    ASSERT_TRUE(waitUntil([&]() { return !screen->submitting(); }));
    EXPECT_TRUE(logged(u"Onboarding submit error: disk full"_s));
    EXPECT_EQ(onTop<QLabel>(u"onboarding_ready_title"_s)->text(), u"You’re all set, Ann"_s);
    press(u"onboarding_start"_s);
    ASSERT_TRUE(waitUntil([&]() { return state.completed; }));
}

TEST_F(OnboardingScreenTest, TouchpadSwipePassesTheGoalsPageWithoutSubmitting)
{
    open(u"Ann"_s);
    for (int page = 1; page <= 3; ++page) {
        // A pixel delta is what marks this as a touchpad swipe, and each event with a negative x
        // moves one page on.
        QWheelEvent swipe(QPointF(100, 100), QPointF(100, 100), QPoint(-130, 0), QPoint(-120, 0), Qt::NoButton,
            Qt::NoModifier, Qt::NoScrollPhase, false);
        QCoreApplication::sendEvent(screen, &swipe);
        EXPECT_EQ(screen->currentPage(), page);
    }
    // A mouse wheel does not move the pages.
    QWheelEvent wheel(QPointF(100, 100), QPointF(100, 100), QPoint(), QPoint(120, 0), Qt::NoButton, Qt::NoModifier,
        Qt::NoScrollPhase, false);
    QCoreApplication::sendEvent(screen, &wheel);
    EXPECT_EQ(screen->currentPage(), 3);
    // Swiping past the goals page does not count as pressing its button, so nothing was submitted
    // on the way.
    EXPECT_TRUE(state.calls.isEmpty());
    press(u"onboarding_start"_s);
    ASSERT_TRUE(waitUntil([&]() { return state.completed; }));
}

// At the smallest window every page's button stays whole at the bottom edge while the page's
// content scrolls above it, in either theme.
TEST_F(OnboardingScreenTest, EveryPageFitsTheSmallestWindow)
{
    window->resize(760, 560);
    // The navigator is given the new size by hand, so the pages are laid out for the small window
    // before anything is measured.
    navigator->resize(window->size());
    const QStringList buttons{u"onboarding_name_continue"_s, u"onboarding_age_continue"_s,
        u"onboarding_goals_continue"_s, u"onboarding_start"_s};
    for (const bool dark : {true, false}) {
        AppColors::setDark(dark);
        open(u"Ann"_s);
        for (int page = 0; page < buttons.size(); ++page) {
            ASSERT_EQ(screen->currentPage(), page);
            saveScreenshot(*window, u"onboarding_page%1_760x560_%2"_s.arg(page).arg(dark ? u"dark"_s : u"light"_s));
            auto *button = onTop<QWidget>(buttons.at(page));
            ASSERT_NE(button, nullptr);
            // The button's rectangle is mapped into window coordinates, as its own position is
            // relative to its parent. contains() then demands that the whole of it lies inside,
            // not just a part.
            const QRect placed(button->mapTo(window.get(), QPoint(0, 0)), button->size());
            EXPECT_TRUE(QRect(QPoint(0, 0), window->size()).contains(placed))
                << buttons.at(page).toStdString() << " lies at " << placed.y() << ".." << placed.bottom();
            // Pressing the checked button also leads to the next page, whose number is asserted at
            // the top of the next round.
            press(buttons.at(page));
            settle();
        }
        navigator->popToFirst();
        settle();
    }
    // The theme is shared by the whole program, so the dark one is put back for the tests that run
    // later.
    AppColors::setDark(true);
}

} // namespace
