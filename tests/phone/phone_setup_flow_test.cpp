/*
 * Walks through setting up a session on the phone: choosing apps, choosing a length, confirming
 * and starting. Some tests press their way along the whole path, while others push a single page
 * onto the navigator and check its rules there. The pages share the state object, which holds the
 * blocked apps and the active session, so results are read from it as well as from the labels. The
 * scripted platform service supplies the permissions and records what is sent to it. The remaining
 * tests check the text rules by themselves or save each page in both themes.
 */
#include "await.h"
#include "navigation/navigator.h"
#include "phone_setup_fixture.h"
#include "screens/allowed_apps/allowed_apps_screen.h"
#include "screens/main_shell.h"
#include "screens/session_setup/confirmation_screen.h"
#include "screens/session_setup/custom_duration_sheet.h"
#include "screens/session_setup/duration_screen.h"
#include "screens/session_setup/select_app_row.h"
#include "screens/session_setup/select_apps_screen.h"
#include "screens/session_setup/session_setup_texts.h"
#include "screens/session_setup/session_start_gate.h"
#include "state/vorez_controller.h"
#include "ui/app_colors.h"
#include "widgets/custom_button.h"
#include "widgets/text_action_button.h"
#include "widgets/toggle_switch.h"

#include <QLabel>
#include <QLineEdit>
#include <QSlider>
#include <QStackedWidget>
#include <QTest>
#include <stdexcept>

using namespace Qt::StringLiterals;

namespace {

const QString instagram = u"com.instagram.android"_s;
const QString youtube = u"com.google.android.youtube"_s;

class PhoneSetupFlowTest : public PhoneSetupFixture
{
protected:
    // A missing widget, or one that is not a label, gives a readable marker instead of a null
    // access, so the failed comparison names the key.
    QString labelText(const QString &key) const
    {
        auto *label = onTop<QWidget>(key);
        auto *asLabel = qobject_cast<QLabel *>(label);
        return asLabel ? asLabel->text() : u"<missing %1>"_s.arg(key);
    }
    // Null when the top page is of another type, which makes it a check of where the flow stands
    // as well as a cast.
    template <typename Screen> Screen *top() const { return qobject_cast<Screen *>(topContent()); }
    // Goes straight to the last setup page with a given length. The blocked apps come from the
    // state object, so they are set before this call.
    ConfirmationScreen *pushConfirmation(int minutes)
    {
        navigator->pushRoute(RouteKind::page, new ConfirmationScreen(controller(), minutes));
        settle();
        return top<ConfirmationScreen>();
    }
    // A value that is not a list gives an empty result. An item that is not a string becomes an
    // empty string and keeps its place, so a comparison still notices it.
    static QStringList texts(const EncodableValue &list)
    {
        QStringList out;
        if (const EncodableList *items = list.asList()) {
            for (const EncodableValue &item : *items)
                out.append(item.asString().value_or(QString()));
        }
        return out;
    }
};

TEST_F(PhoneSetupFlowTest, TwoAppsForAnHourInStandardModeEndToEnd)
{
    MainShell *shell = showPhoneShell();
    // The stack is kept because the same one must later show the running session in place of the
    // start card.
    auto *homeTab = qobject_cast<QStackedWidget *>(shell->page(MainShell::home));
    ASSERT_NE(homeTab, nullptr);
    EXPECT_EQ(homeTab->currentWidget()->objectName(), u"home_screen"_s);
    saveScreenshot(*navigator, u"phone_home_start_card_dark"_s);

    // No app chosen yet: the card's button opens the setup.
    press(u"start_vorez_button"_s);
    ASSERT_NE(top<SelectAppsScreen>(), nullptr);
    press(u"select_app_"_s + instagram);
    press(u"select_app_"_s + youtube);
    EXPECT_EQ(labelText(u"select_apps_count"_s), u"2 apps selected"_s);
    saveScreenshot(*navigator, u"phone_select_apps_dark"_s);

    press(u"select_apps_next"_s);
    auto *duration = top<DurationScreen>();
    ASSERT_NE(duration, nullptr);
    // Nothing has been tapped on this page, so 60 minutes is the length it opens with.
    EXPECT_TRUE(onTop<DurationCard>(u"duration_preset_60"_s)->isSelected());
    EXPECT_EQ(onTop<QAbstractButton>(u"duration_preset_60"_s)->text(), u"1 hour"_s);
    EXPECT_EQ(onTop<QAbstractButton>(u"duration_continue"_s)->text(), u"Continue with 60 min"_s);
    saveScreenshot(*navigator, u"phone_duration_dark"_s);

    press(u"duration_continue"_s);
    auto *confirmation = top<ConfirmationScreen>();
    ASSERT_NE(confirmation, nullptr);
    EXPECT_EQ(labelText(u"confirmation_blocked_title"_s), u"Blocked Apps (2)"_s);
    EXPECT_EQ(labelText(u"confirmation_length"_s), u"1 hour"_s);
    // Strict is on when the page opens, so one tap turns it off. The mode sent to the platform and
    // the one in the session below both depend on this tap.
    onTop<ToggleSwitch>(u"confirmation_strict"_s)->click();
    EXPECT_FALSE(confirmation->strict());
    EXPECT_EQ(labelText(u"confirmation_footer"_s), u"Standard Mode: you can solve a micro-puzzle to exit."_s);
    auto *start = onTop<QAbstractButton>(u"confirmation_start"_s);
    EXPECT_EQ(start->text(), u"Start Vorez (1 hour)"_s);
    saveScreenshot(*navigator, u"phone_confirmation_dark"_s);

    start->click();
    settle();
    // The session may be sent more than once while it starts. The last call is the state the
    // platform is left with, so that one is checked.
    const QList<MethodCall> pushed = phone->callsOf(u"setBlockedSession"_s);
    ASSERT_FALSE(pushed.isEmpty());
    const MethodCall &last = pushed.last();
    EXPECT_EQ(texts(last.arguments[u"packages"]), (QStringList{instagram, youtube}));
    EXPECT_EQ(last.arguments[u"isStrict"].asBool(), false);
    EXPECT_EQ(last.arguments[u"isSessionActive"].asBool(), true);
    const std::optional<VorezSession> &session = controller().activeSession();
    ASSERT_TRUE(session);
    EXPECT_EQ(session->mode, VorezMode::normal);
    EXPECT_EQ(session->durationMinutes, 60);
    // The stored track "System Design" is one of the goals.
    EXPECT_EQ(session->activityType, VorezActivityType::aiLearning);
    EXPECT_EQ(session->learningTopic, u"System Design"_s);
    // Every setup page is gone and the Home tab gave way to the running session.
    EXPECT_EQ(navigator->routes().size(), 1);
    EXPECT_EQ(homeTab->currentWidget()->objectName(), u"active_vorez_screen"_s);
}

// A length of full hours takes the plural from two up, while one with minutes left over keeps the
// singular: 120 gives "2 hours", but 150 is 2 × 60 + 30 and gives "2 hour 30 min".
TEST_F(PhoneSetupFlowTest, LengthTexts)
{
    for (const auto &[minutes, text] : {std::pair{45, u"45 minutes"_s}, {60, u"1 hour"_s}, {90, u"1 hour 30 min"_s},
             {120, u"2 hours"_s}, {150, u"2 hour 30 min"_s}, {240, u"4 hours"_s}})
        EXPECT_EQ(SessionSetupTexts::formatDuration(minutes), text) << minutes;
}

TEST_F(PhoneSetupFlowTest, GoalsAndTheirActivities)
{
    // A stored topic counts as a goal only when it matches letter for letter. An unknown topic and
    // one in another letter case both fall back to the general goal.
    EXPECT_EQ(SessionSetupTexts::goalFor(u"System Design"_s), u"System Design"_s);
    EXPECT_EQ(SessionSetupTexts::goalFor(u"Cooking"_s), u"General Deep Work"_s);
    EXPECT_EQ(SessionSetupTexts::goalFor(u"system design"_s), u"General Deep Work"_s);
    // Listed in the order of goals(), so adding or moving a goal means changing this list too.
    const QList<VorezActivityType> expected{VorezActivityType::aiLearning, VorezActivityType::aiLearning,
        VorezActivityType::aiLearning, VorezActivityType::aiLearning, VorezActivityType::brainTraining,
        VorezActivityType::deepWork};
    // Has to stop the test on a mismatch, because the loop reads goals() at each index of the
    // expected list.
    ASSERT_EQ(SessionSetupTexts::goals().size(), expected.size());
    for (qsizetype index = 0; index < expected.size(); ++index)
        EXPECT_EQ(SessionSetupTexts::activityFor(SessionSetupTexts::goals().at(index)), expected.at(index))
            << SessionSetupTexts::goals().at(index).toStdString();
}

TEST_F(PhoneSetupFlowTest, CategoryChipsTestTheStoredCategoryWithItsLetterCase)
{
    // The name has a space where the package name has a dot, which lets a search tell which of the
    // two it matched.
    const auto app = [](const QString &category) {
        return AppInfo{.id = u"x"_s, .name = u"Some App"_s, .packageName = u"org.Some.App"_s, .category = category};
    };
    struct Case
    {
        QString category;
        QString chip;
        bool shown;
    };
    // Some chips take more than their own word: "Video" comes under Entertainment and "Gaming"
    // under Games. A longer category such as "Board Games" matches through a part of it, while
    // lower case "gaming" does not match at all.
    for (const Case &c : {Case{u"Social Media"_s, u"Social"_s, true}, {u"social media"_s, u"Social"_s, false},
             {u"Video"_s, u"Entertainment"_s, true}, {u"Video & Entertainment"_s, u"Entertainment"_s, true},
             {u"Gaming"_s, u"Games"_s, true}, {u"Board Games"_s, u"Games"_s, true}, {u"gaming"_s, u"Games"_s, false},
             {u"News"_s, u"All"_s, true}, {u"News"_s, u"Social"_s, false}})
        EXPECT_EQ(SessionSetupTexts::showsApp(app(c.category), QString(), c.chip), c.shown)
            << c.category.toStdString() << " under " << c.chip.toStdString();
    // The search reads the package name too, in any letter case.
    EXPECT_TRUE(SessionSetupTexts::showsApp(app(u"News"_s), u"SOME.APP"_s, u"All"_s));
    // The All chip lets each category through, so it is the search text alone that hides this app.
    EXPECT_FALSE(SessionSetupTexts::showsApp(app(u"News"_s), u"other"_s, u"All"_s));
    EXPECT_EQ(SessionSetupTexts::selectedCountText(0), u"0 apps selected"_s);
    EXPECT_EQ(SessionSetupTexts::selectedCountText(1), u"1 app selected"_s);
}

TEST_F(PhoneSetupFlowTest, SelectAllCoversAppsTheFilterHidesAndClearAllUndoesIt)
{
    showPhoneShell();
    navigator->pushRoute(RouteKind::page, new SelectAppsScreen(controller()));
    settle();
    auto *screen = top<SelectAppsScreen>();
    press(u"select_apps_chip_games"_s);
    // The filter must leave fewer rows than there are apps, or selecting all would not show that
    // hidden ones are taken too.
    EXPECT_EQ(screen->shownRows().size(), 2);
    auto *selectAll = onTop<TextActionButton>(u"select_apps_select_all"_s);
    constexpr char16_t selectAllGlyph = 0xe162;
    constexpr char16_t deselectGlyph = 0xebb6;
    EXPECT_EQ(selectAll->text(), u"Select All"_s);
    EXPECT_EQ(selectAll->glyph(), selectAllGlyph);
    selectAll->click();
    settle();
    // Taken from the state object, so the test does not depend on how many apps the phone form
    // comes with.
    const qsizetype all = controller().apps().size();
    EXPECT_EQ(controller().blockedAppsCount(), all);
    EXPECT_EQ(labelText(u"select_apps_count"_s), u"%1 apps selected"_s.arg(all));
    // The same button changes its text and glyph with the selection, so the next tap on it does
    // the opposite.
    EXPECT_EQ(selectAll->text(), u"Clear All"_s);
    EXPECT_EQ(selectAll->glyph(), deselectGlyph);
    selectAll->click();
    settle();
    EXPECT_EQ(controller().blockedAppsCount(), 0);
    EXPECT_EQ(selectAll->text(), u"Select All"_s);
    EXPECT_EQ(selectAll->glyph(), selectAllGlyph);

    // Nothing chosen: "Next" stays and says why.
    press(u"select_apps_next"_s);
    EXPECT_EQ(topContent(), screen);
    EXPECT_EQ(navigator->currentSnackBarText(), u"Please select at least 1 app to block."_s);
}

TEST_F(PhoneSetupFlowTest, TheWarningShowsWhileAPermissionIsOffAndEnableChecksAgainASecondLater)
{
    // Scripted before the shell is shown, so that even the first permission check finds the
    // overlay off.
    phone->answer(u"isOverlayEnabled"_s, false);
    showPhoneShell();
    navigator->pushRoute(RouteKind::page, new SelectAppsScreen(controller()));
    settle();
    auto *screen = top<SelectAppsScreen>();
    EXPECT_FALSE(screen->protectionReady());
    EXPECT_TRUE(onTop(u"select_apps_banner"_s)->isVisible());

    // The permission is on from here, yet the page knows nothing of it until it asks again. That
    // is why the banner is still expected at 999 ms and gone at 1000 ms.
    phone->answer(u"isOverlayEnabled"_s, true);
    press(u"select_apps_enable"_s);
    clock->advance(999);
    settle();
    EXPECT_TRUE(onTop(u"select_apps_banner"_s)->isVisible());
    clock->advance(1);
    settle();
    EXPECT_TRUE(screen->protectionReady());
    EXPECT_FALSE(onTop(u"select_apps_banner"_s)->isVisible());

    // Coming back to the foreground checks again.
    phone->answer(u"isUsageAccessEnabled"_s, false);
    // Plays a trip to the background and back. The permission was taken away just before, so only
    // a fresh check on return can turn the page's state to not ready.
    AppLifecycle::instance().setState(AppLifecycleState::paused);
    AppLifecycle::instance().setState(AppLifecycleState::resumed);
    settle();
    EXPECT_FALSE(screen->protectionReady());
}

TEST_F(PhoneSetupFlowTest, TheCustomLengthIsAWholeStepOfFiveAndOnlySetDurationTakesIt)
{
    showPhoneShell();
    navigator->pushRoute(RouteKind::page, new DurationScreen(controller()));
    settle();
    auto *screen = top<DurationScreen>();
    // Picks a length other than the 60 the page opens with, so the sheet's starting value shows
    // that it takes over the current choice.
    press(u"duration_preset_15"_s);
    press(u"duration_custom"_s);
    auto *slider = find<QSlider>(u"custom_duration_slider"_s);
    ASSERT_NE(slider, nullptr);
    auto *sheet = qobject_cast<CustomDurationSheet *>(topContent());
    ASSERT_NE(sheet, nullptr);
    EXPECT_EQ(sheet->value(), 15);
    // The ends of the slider give the shortest and longest custom length, 5 and 240 minutes.
    slider->setValue(slider->minimum());
    EXPECT_EQ(sheet->value(), 5);
    slider->setValue(slider->maximum());
    EXPECT_EQ(sheet->value(), 240);
    navigator->maybePop(); // dismissed
    settle();
    // The sheet stood at 240 when it was dismissed. The page keeps its 15 minutes and its preset,
    // so moving the slider alone changes nothing outside the sheet.
    EXPECT_EQ(screen->minutes(), 15);
    EXPECT_FALSE(screen->custom());
    EXPECT_TRUE(onTop<DurationCard>(u"duration_preset_15"_s)->isSelected());

    press(u"duration_custom"_s);
    // The slider counts steps, not minutes: position 12 is 12 × 5 = 60 minutes.
    find<QSlider>(u"custom_duration_slider"_s)->setValue(12);
    press(u"custom_duration_set"_s);
    EXPECT_EQ(screen->minutes(), 60);
    EXPECT_TRUE(screen->custom());
    // 60 is also a preset, but a length set in the sheet stays a custom one, so only the custom
    // card is marked.
    EXPECT_FALSE(onTop<DurationCard>(u"duration_preset_60"_s)->isSelected());
    auto *custom = onTop<DurationCard>(u"duration_custom"_s);
    EXPECT_TRUE(custom->isSelected());
    EXPECT_EQ(custom->text(), u"Custom: 60 minutes"_s);
    EXPECT_EQ(custom->subtitle(), u"Tap to change duration"_s);

    // Choosing a preset drops the custom length, and the card goes back to its first text.
    press(u"duration_preset_30"_s);
    EXPECT_FALSE(custom->isSelected());
    EXPECT_EQ(custom->text(), u"Custom Duration"_s);
}

TEST_F(PhoneSetupFlowTest, SixBlockedAppsShowFourAndTheRestAsOneLine)
{
    showPhoneShell();
    // Four apps are the limit that still fits, so the extra line has to stay hidden here.
    block({instagram, youtube, u"com.zhiliaoapp.musically"_s, u"com.reddit.frontpage"_s});
    pushConfirmation(30);
    EXPECT_FALSE(onTop(u"confirmation_more"_s)->isVisible());
    // The first page is closed and a new one pushed after the list has grown, so each check reads
    // a page built from the current list.
    navigator->pop();
    settle();
    block({u"com.twitter.android"_s, u"com.facebook.katana"_s});
    pushConfirmation(30);
    EXPECT_TRUE(onTop(u"confirmation_more"_s)->isVisible());
    // Six apps less the four shown leave two for the line, while the title still counts all six.
    EXPECT_EQ(labelText(u"confirmation_more"_s), u"+ 2 more apps protected"_s);
    EXPECT_EQ(labelText(u"confirmation_blocked_title"_s), u"Blocked Apps (6)"_s);
}

TEST_F(PhoneSetupFlowTest, ASessionWithoutBlockedAppsStarts)
{
    showPhoneShell();
    ConfirmationScreen *screen = pushConfirmation(25);
    EXPECT_EQ(labelText(u"confirmation_blocked_title"_s), u"Blocked Apps (0)"_s);
    // Awaits the start itself instead of pressing the button, so the result does not rest on how
    // long the work takes.
    awaitOrFail(screen->startWithPermissions());
    settle();
    ASSERT_TRUE(controller().activeSession());
    EXPECT_TRUE(controller().activeSession()->blockedPackageNames.isEmpty());
    // The strict switch was not touched, so the session takes the mode the page opens with.
    EXPECT_EQ(controller().activeSession()->mode, VorezMode::force);
    EXPECT_EQ(navigator->routes().size(), 1);
}

TEST_F(PhoneSetupFlowTest, ConfirmationNeverReplacesARunningSession)
{
    showPhoneShell();
    // The running session differs from the one set up below in apps, mode and length, so a
    // replacement would show in at least one of the three checks.
    awaitOrFail(controller().startSession(VorezActivityType::deepWork, {youtube}, 90, VorezMode::force));
    settle();
    block({instagram});
    // A second setup page under the confirmation makes the flow two pages deep, so the end must
    // close both and not just the top one.
    navigator->pushRoute(RouteKind::page, new SelectAppsScreen(controller()));
    ConfirmationScreen *screen = pushConfirmation(30);
    onTop<ToggleSwitch>(u"confirmation_strict"_s)->click();
    onTop<QAbstractButton>(u"confirmation_start"_s)->click();
    settle();
    const std::optional<VorezSession> &session = controller().activeSession();
    ASSERT_TRUE(session);
    EXPECT_EQ(session->blockedPackageNames, QStringList{youtube});
    EXPECT_EQ(session->mode, VorezMode::force);
    EXPECT_EQ(session->durationMinutes, 90);
    // The flow ends as a start would: back on the shell.
    EXPECT_EQ(navigator->routes().size(), 1);
    Q_UNUSED(screen);
}

TEST_F(PhoneSetupFlowTest, AFailedStartIsLoggedAndLeavesThePageUsable)
{
    showPhoneShell();
    block({instagram});
    SessionStartGate::setForTests([](VorezController &) -> QCoro::Task<bool> {
        throw std::runtime_error("gate broke");
        // Never reached, but it makes the lambda a coroutine. The exception is then kept in the
        // task and comes out where the page awaits it, not at the call itself.
        co_return true;
    });
    ConfirmationScreen *screen = pushConfirmation(30);
    auto *start = onTop<QAbstractButton>(u"confirmation_start"_s);
    start->click();
    settle();
    EXPECT_TRUE(logged(u"[ConfirmationScreen] start failed: gate broke"_s));
    // The page has to leave its starting state on the error path as well, or the button would stay
    // disabled and the second tap below could do nothing.
    EXPECT_FALSE(screen->starting());
    EXPECT_TRUE(start->isEnabled());
    EXPECT_EQ(topContent(), screen);
    EXPECT_FALSE(controller().activeSession());

    // Usable again: the next tap starts.
    SessionStartGate::setForTests({});
    // An empty function takes the failing gate away. The same page and the same button are used
    // again, which shows that the failure left nothing behind.
    start->click();
    settle();
    EXPECT_TRUE(controller().activeSession());
}

TEST_F(PhoneSetupFlowTest, ASecondTapWhileStartingStartsNothing)
{
    showPhoneShell();
    block({instagram});
    int asked = 0;
    // The hook holds a reference to the local counter, so it must not be called after the test has
    // returned. TearDown clears it before the shell is taken down.
    SessionStartGate::setForTests([&asked](VorezController &) -> QCoro::Task<bool> {
        ++asked;
        co_return true;
    });
    ConfirmationScreen *screen = pushConfirmation(30);
    // Both calls are made before either is awaited, like two quick taps. The second has to see
    // that a start is under way and return without asking the gate, so the count stays at one.
    auto first = screen->startWithPermissions();
    auto second = screen->startWithPermissions();
    awaitOrFail(std::move(second));
    awaitOrFail(std::move(first));
    settle();
    EXPECT_EQ(asked, 1);
}

TEST_F(PhoneSetupFlowTest, StartAnotherSessionOpensTheAppSelection)
{
    showPhoneShell();
    awaitOrFail(controller().startSession(VorezActivityType::deepWork, {youtube}, 25, VorezMode::force));
    settle();
    // Exactly the session's length, which already counts as its end. The tick is needed for the
    // state object to notice it and for the completion page to come up.
    clock->advance(25 * 60 * 1000);
    controller().tickSessionForTests();
    settle();
    ASSERT_NE(onTop(u"completion_start_another"_s), nullptr);
    press(u"completion_start_another"_s);
    EXPECT_NE(top<SelectAppsScreen>(), nullptr);
    // The shell and the app selection: the completion page does not stay underneath.
    EXPECT_EQ(navigator->routes().size(), 2);
}

// The parameter picks the theme, true for dark, and also ends up in the name of each picture.
class PhoneSetupScreenshots : public PhoneSetupFlowTest, public ::testing::WithParamInterface<bool>
{
};

TEST_P(PhoneSetupScreenshots, EachSetupPage)
{
    const QString theme = GetParam() ? u"dark"_s : u"light"_s;
    showPhoneShell();
    awaitOrFail(controller().toggleDarkMode(GetParam()));
    // The apps are blocked before any page is opened, so the pictures show filled lists, and the
    // start button later leads to the commitment dialog instead of the app selection.
    block({instagram, youtube, u"com.netflix.mediaclient"_s});
    settle();
    saveScreenshot(*navigator, u"phone_home_start_card_"_s + theme);
    navigator->pushRoute(RouteKind::page, new SelectAppsScreen(controller()));
    settle();
    saveScreenshot(*navigator, u"phone_select_apps_"_s + theme);
    navigator->pushRoute(RouteKind::page, new DurationScreen(controller()));
    settle();
    saveScreenshot(*navigator, u"phone_duration_"_s + theme);
    press(u"duration_custom"_s);
    saveScreenshot(*navigator, u"phone_custom_duration_"_s + theme);
    // Closes the sheet first, so the confirmation lies on the duration page. pushConfirmation then
    // settles both changes at once.
    navigator->maybePop();
    pushConfirmation(150);
    saveScreenshot(*navigator, u"phone_confirmation_"_s + theme);
    // The start button belongs to the Home tab, so all setup pages are closed before it is
    // pressed.
    navigator->popToFirst();
    settle();
    press(u"start_vorez_button"_s);
    saveScreenshot(*navigator, u"phone_commitment_dialog_"_s + theme);
    // Leaves the dialog through its change button before the allowed apps page is pushed on top
    // for the last two pictures.
    press(u"commitment_change"_s);
    navigator->pushRoute(RouteKind::page, new AllowedAppsScreen(controller()));
    settle();
    saveScreenshot(*navigator, u"phone_allowed_apps_"_s + theme);
    press(u"allowed_apps_add"_s);
    saveScreenshot(*navigator, u"phone_allow_apps_sheet_"_s + theme);
}

// Bool() gives false and true, so the whole walk runs once in light and once in dark.
INSTANTIATE_TEST_SUITE_P(Themes, PhoneSetupScreenshots, ::testing::Bool());

} // namespace
