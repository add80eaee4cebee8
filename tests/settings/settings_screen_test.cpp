/*
 * Drives the settings screen as a user would, pressing widgets found by object name, and reads the
 * outcome from labels, the navigator's routes and snack bar, the controller, the back end's
 * recorded requests and the stored data. A test first starts a signed-in or signed-out state, then
 * shows a navigator with the screen on it, and lets work settle after a press before it checks.
 * Where restart() is used, the live state is thrown away, so what is read afterwards has to come
 * from storage.
 */
#include "await.h"
#include "desktop/desktop_sidebar.h"
#include "desktop/elided_line.h"
#include "fake_ads_client.h"
#include "navigation/app_keys.h"
#include "navigation/navigator.h"
#include "screens/main_shell.h"
#include "screens/settings/settings_dialogs.h"
#include "screens/settings/settings_screen.h"
#include "screenshots.h"
#include "services/ad_service.h"
#include "services/notes/notes_file_names.h"
#include "services/storage_service.h"
#include "settings_fixture.h"
#include "state/vorez_controller.h"
#include "ui/app_colors.h"
#include "widgets/auth/auth_text_field.h"
#include "widgets/desk/desk.h"
#include "widgets/desk/desk_text_label.h"
#include "widgets/profile_avatar_button/profile_avatar_button.h"
#include "widgets/settings_list/settings_group.h"
#include "widgets/settings_list/settings_tile.h"
#include "widgets/text_action_button.h"
#include "widgets/toggle_switch.h"

#include <QAbstractButton>
#include <QApplication>
#include <QDir>
#include <QLineEdit>
#include <QScrollArea>
#include <QVBoxLayout>

using namespace Qt::StringLiterals;

namespace {

class SettingsScreenTest : public SettingsFixture
{
protected:
    // Searches all descendants by object name and gives null when none has both that name and the
    // type T.
    template <typename T = QWidget> T *part(QWidget *screen, const QString &key) const
    {
        return screen->findChild<T *>(key);
    }
    // Tries the eliding label first, then the plain one. A missing label reads as an empty string,
    // so comparing with a non-empty text also proves that the label exists.
    QString labelText(QWidget *screen, const QString &key) const
    {
        if (auto *line = part<ElidedLine>(screen, key))
            return line->text();
        auto *label = part<DeskTextLabel>(screen, key);
        return label ? label->text() : QString();
    }
    // A failed assertion leaves only this helper, not the calling test. After the click all work
    // is settled, so callers can check routes and messages at once.
    void press(QWidget *screen, const QString &key)
    {
        auto *button = part<QAbstractButton>(screen, key);
        ASSERT_NE(button, nullptr) << key.toStdString();
        button->click();
        settleAll();
    }
    // A fresh state object over what was stored, as a new start reads it.
    void restart()
    {
        // The order matters: the shared pointer is withdrawn first, then the navigator goes with
        // its screens, which were built on the controller, and only then is the controller
        // disposed of. Screen pointers taken before this call must not be used after it.
        AppKeys::setNavigator(nullptr);
        navigator.reset();
        controller().dispose();
        VorezController::resetForTests();
        StorageService::resetForTests();
        // Both singletons have been reset, so controller() is asked again here instead of reusing
        // an earlier reference.
        awaitOrFail(controller().init());
        drain();
    }
};

TEST_F(SettingsScreenTest, GearAndAvatarOpenTheAccountAndItsRows)
{
    startSignedIn(true, u"Ada"_s);
    MainShell *shell = showRootShell();
    navigator->resize(1000 + DesktopSidebar::sidebarWidth, 760);

    SettingsScreen *screen = openSettingsFromGear();
    ASSERT_NE(screen, nullptr);
    EXPECT_EQ(labelText(screen, u"settings_display_name"_s), u"Ada"_s);
    EXPECT_EQ(labelText(screen, u"settings_account_line"_s), u"ada@example.com"_s);
    EXPECT_EQ(part<QAbstractButton>(screen, u"settings_edit_profile"_s)->text(), u"Edit"_s);
    // isVisibleTo() asks whether the row would show if the screen did, so the result does not
    // depend on the window itself being visible.
    EXPECT_TRUE(part(screen, u"settings_group_plan"_s)->isVisibleTo(screen));
    EXPECT_TRUE(part(screen, u"settings_delete_account"_s)->isVisibleTo(screen));
    EXPECT_FALSE(part(screen, u"settings_sign_in"_s)->isVisibleTo(screen));
    EXPECT_EQ(part<SettingsTile>(screen, u"settings_log_out"_s)->subtitle(),
        u"Signed in with email. Your notes stay on this phone."_s);
    // The desktop has no ads client, so its privacy query fails and the row stays hidden.
    EXPECT_FALSE(part(screen, u"settings_ad_privacy"_s)->isVisibleTo(screen));

    // The page takes the navigator's whole width beside nothing: 1,232 px wide.
    navigator->resize(1000, 760);
    settleAll();
    EXPECT_EQ(screen->width(), 1000);
    // The expected margins fit (width - 760) / 2: a width of 1000 gives 120, and the width of 800
    // below gives 20.
    EXPECT_EQ(screen->sideMargin(), 120);
    EXPECT_EQ(part(screen, u"settings_column"_s)->layout()->contentsMargins().left(), 120);
    navigator->resize(800, 760);
    settleAll();
    EXPECT_EQ(part(screen, u"settings_column"_s)->layout()->contentsMargins().left(), 20);

    press(screen, u"settings_back"_s);
    // The back button must have taken the settings screen off the top, or the avatar check below
    // would pass without the avatar opening anything.
    EXPECT_EQ(topSettings(), nullptr);
    auto *avatar = shell->sidebar()->findChild<ProfileAvatarButton *>(u"profile_avatar_button"_s);
    ASSERT_NE(avatar, nullptr);
    EXPECT_EQ(avatar->toolTip(), u"Profile and settings"_s);
    EXPECT_EQ(avatar->identity().name, u"Ada"_s);
    avatar->click();
    settleAll();
    EXPECT_NE(topSettings(), nullptr);
}

TEST_F(SettingsScreenTest, AdPrivacyChoicesShowOnlyWhenTheConsentRequiresThem)
{
    // Each pass builds its own shell and screen, so the row's state comes from that pass's ads
    // client.
    for (const AdsPrivacyStatus status : {AdsPrivacyStatus::unknown, AdsPrivacyStatus::required}) {
        auto fake = std::make_unique<FakeAdsClient>();
        fake->privacy = status;
        // Ownership moves into AdService on the next line, so a plain pointer is kept to read
        // formsShown later.
        FakeAdsClient *client = fake.get();
        AdService::resetForTests(std::move(fake));
        // The controller outlives the first pass, so only that pass signs in; the second reuses
        // the started state.
        if (!controller().initStarted())
            startSignedIn(true);
        showRootShell();
        SettingsScreen *screen = openSettingsFromGear();
        ASSERT_NE(screen, nullptr);
        auto *row = part<QAbstractButton>(screen, u"settings_ad_privacy"_s);
        EXPECT_EQ(row->isVisibleTo(screen), status == AdsPrivacyStatus::required);
        if (status == AdsPrivacyStatus::required) {
            row->click();
            settleAll();
            EXPECT_EQ(client->formsShown, 1);
        }
        // Takes the shell down before the next pass replaces the ads client and shows a new one.
        AppKeys::setNavigator(nullptr);
        navigator.reset();
    }
    // Removes the last fake so that it does not stay in the shared service after this test.
    AdService::resetForTests(nullptr);
}

TEST_F(SettingsScreenTest, SignedOutOffersSignInOnly)
{
    startSignedOut();
    // The navigator is built by hand here, with a bare widget as its home, so the signed-out
    // screen is tested without the shell or its sidebar.
    navigator = std::make_unique<Navigator>();
    auto *screen = new SettingsScreen(controller());
    navigator->setHome(new QWidget);
    navigator->pushRoute(RouteKind::page, screen);
    navigator->resize(900, 700);
    navigator->show();
    settleAll();

    EXPECT_EQ(labelText(screen, u"settings_display_name"_s), u"Vorez Champion"_s);
    EXPECT_EQ(labelText(screen, u"settings_account_line"_s), u"Member"_s);
    EXPECT_EQ(part<QAbstractButton>(screen, u"settings_edit_profile"_s)->text(), u"Sign in"_s);
    EXPECT_FALSE(part(screen, u"settings_group_plan"_s)->isVisibleTo(screen));
    EXPECT_FALSE(part(screen, u"settings_delete_account"_s)->isVisibleTo(screen));
    EXPECT_TRUE(part(screen, u"settings_sign_in"_s)->isVisibleTo(screen));
    EXPECT_FALSE(part(screen, u"settings_log_out"_s)->isVisibleTo(screen));
    EXPECT_FALSE(part(screen, u"settings_edit_name"_s)->isVisibleTo(screen));

    // The button that reads "Edit" for a signed-in user reads "Sign in" here. Pressing it must put
    // other content on top of the settings screen.
    press(screen, u"settings_edit_profile"_s);
    EXPECT_NE(navigator->topRoute()->content(), screen);
}

TEST_F(SettingsScreenTest, DarkModeSwitchIsKeptAcrossARestart)
{
    startSignedIn(true);
    showRootShell();
    SettingsScreen *screen = openSettingsFromGear();
    ASSERT_NE(screen, nullptr);
    auto *toggle = part<ToggleSwitch>(screen, u"settings_dark_mode_switch"_s);
    // startSignedIn(true) begins in the dark theme, so the switch has to be on before it is
    // touched.
    EXPECT_TRUE(toggle->isChecked());
    // The track is indigo while on; other switches keep the primary colour.
    const auto trackColor
        = [](ToggleSwitch *widget) { return widget->grab().toImage().pixelColor(8, widget->height() / 2).name(); };
    // The sample lies 8 px from the left edge at half the height, and name() compares the colour
    // as #rrggbb, here #6366f1, without alpha.
    EXPECT_EQ(trackColor(toggle), QColor::fromRgba(0xFF6366F1).name());
    ToggleSwitch plain;
    // No layout sizes this free-standing switch, so it takes its own size hint before it is drawn.
    plain.resize(plain.sizeHint());
    plain.setChecked(true);
    EXPECT_EQ(trackColor(&plain), Desk::primary().name());
    // Clicking the widget, rather than calling the controller, also checks that the switch is
    // wired to the stored theme.
    toggle->click();
    settleAll();
    EXPECT_FALSE(controller().isDarkMode());
    EXPECT_FALSE(toggle->isChecked());

    // The state object is new after this, so a light theme can only have been read back from
    // storage.
    restart();
    EXPECT_FALSE(controller().isDarkMode());
}

TEST_F(SettingsScreenTest, EditNameKeepsBlanksOutAndShowsANewNameEverywhere)
{
    startSignedIn(true, u"Ada"_s);
    MainShell *shell = showRootShell();
    SettingsScreen *screen = openSettingsFromGear();
    ASSERT_NE(screen, nullptr);

    // Runs one whole edit: opens the dialog, checks that it starts with the current name, saves
    // the text, and expects the settings screen on top again. The dialog therefore has to close
    // even when the text is refused.
    const auto editTo = [&](const QString &text) {
        press(screen, u"settings_edit_name"_s);
        auto *dialog = qobject_cast<EditProfileDialog *>(navigator->topRoute()->content());
        ASSERT_NE(dialog, nullptr);
        EXPECT_EQ(dialog->field()->text(), controller().user()->name);
        dialog->field()->setText(text);
        press(dialog, u"settings_name_save"_s);
        EXPECT_EQ(navigator->topRoute()->content(), screen);
    };
    // "Save Changes" is cyan with black text, which reads in both themes.
    for (const bool dark : {false, true}) {
        // Sets the colours directly instead of calling toggleDarkMode(), as only the look of the
        // dialog matters here.
        AppColors::setDark(dark);
        settleAll();
        press(screen, u"settings_edit_name"_s);
        ASSERT_NE(qobject_cast<EditProfileDialog *>(navigator->topRoute()->content()), nullptr);
        saveScreenshot(*navigator, u"settings_edit_name_"_s + (dark ? u"dark"_s : u"light"_s));
        // Leaves the dialog without saving, so the name is still Ada for the edits below.
        navigator->pop();
        settleAll();
    }

    // Three spaces are blank once trimmed, so the old name is kept.
    editTo(u"   "_s);
    EXPECT_EQ(controller().user()->name, u"Ada"_s);

    // The spaces around the name are dropped, while the one between the words stays. Both the
    // screen and the sidebar must show the result without being reopened.
    editTo(u"  Grace Hopper "_s);
    EXPECT_EQ(labelText(screen, u"settings_display_name"_s), u"Grace Hopper"_s);
    EXPECT_EQ(shell->sidebar()->findChild<ElidedLine *>(u"sidebar_user_name"_s)->text(), u"Grace Hopper"_s);

    restart();
    ASSERT_TRUE(controller().user().has_value());
    EXPECT_EQ(controller().user()->name, u"Grace Hopper"_s);
}

TEST_F(SettingsScreenTest, ALongNameIsCutWithAnEllipsisInsteadOfWideningTheLayout)
{
    // Makes 332 characters: six runs of 36 with spaces, where a line could wrap, then four runs of
    // 29 joined into one word of 116 characters that offers no space to break at.
    const QString name
        = u"Maximiliana Wilhelmina Alexandrovna "_s.repeated(6) + u"Unterschleißheimerstraßenbahn"_s.repeated(4);
    startSignedIn(true, name);
    MainShell *shell = showRootShell();
    SettingsScreen *screen = openSettingsFromGear();
    ASSERT_NE(screen, nullptr);
    navigator->resize(360, 640);
    settleAll();
    // A window does not shrink below its minimum size, so this first makes sure that the layout
    // really became narrow; otherwise the checks below would prove little.
    ASSERT_LE(screen->width(), 400);

    auto *shown = part<ElidedLine>(screen, u"settings_display_name"_s);
    // text() keeps the whole name; only shownText() is cut to the width.
    EXPECT_EQ(shown->text(), name);
    EXPECT_TRUE(shown->shownText().endsWith(u'…')) << shown->shownText().toStdString();
    auto *card = part(screen, u"settings_account_header"_s);
    const QRect edit = part(screen, u"settings_edit_profile"_s)->geometry();
    EXPECT_TRUE(card->rect().contains(edit)) << edit.right() << " > " << card->width();
    auto *scroll = part<QScrollArea>(screen, u"settings_scroll"_s);
    // Content no wider than the viewport means that nothing has to be scrolled sideways.
    EXPECT_LE(scroll->widget()->width(), scroll->viewport()->width());

    auto *sidebarName = shell->sidebar()->findChild<ElidedLine *>(u"sidebar_user_name"_s);
    EXPECT_EQ(sidebarName->text(), name);
    EXPECT_TRUE(sidebarName->shownText().endsWith(u'…'));
    EXPECT_LE(sidebarName->geometry().right(), sidebarName->parentWidget()->width());

    // The rewards screen's one-line name does not widen its list either.
    press(screen, u"settings_xp_card"_s);
    QWidget *rewards = navigator->topRoute()->content();
    // Confirms that the card opened the rewards screen before its scroll area is searched for.
    ASSERT_EQ(rewards->objectName(), u"rewards_screen"_s);
    auto *rewardsScroll = rewards->findChild<QScrollArea *>();
    EXPECT_LE(rewardsScroll->widget()->width(), rewardsScroll->viewport()->width());
}

TEST_F(SettingsScreenTest, LogOutWaitsForTheSessionToEnd)
{
    startSignedIn(true);
    showRootShell();
    SettingsScreen *screen = openSettingsFromGear();
    ASSERT_NE(screen, nullptr);
    // Starts a session of 25 minutes; while it runs, the log out press below must be refused with
    // a message and change nothing else.
    awaitOrFail(controller().startSession(VorezActivityType::deepWork, {}, 25, VorezMode::normal));
    settleAll();

    press(screen, u"settings_log_out"_s);
    EXPECT_EQ(navigator->currentSnackBarText(), u"End your vorez session before logging out"_s);
    EXPECT_TRUE(controller().user().has_value());
    EXPECT_EQ(topSettings(), screen);

    // Past its end the session no longer counts, even before the ticker marks it.
    clock->advance(25 * 60'000 + 1000);
    press(screen, u"settings_log_out"_s);
    EXPECT_FALSE(controller().user().has_value());
    // Logging out also closes the settings screen, leaving the first route alone.
    EXPECT_EQ(navigator->routes().size(), 1);
}

TEST_F(SettingsScreenTest, LegalLinksReachTheBrowserAndARefusalIsSaid)
{
    startSignedIn(true);
    showRootShell();
    SettingsScreen *screen = openSettingsFromGear();
    ASSERT_NE(screen, nullptr);
    press(screen, u"settings_privacy"_s);
    press(screen, u"settings_terms"_s);
    // The size is asserted first because the two lines below index into the list.
    ASSERT_EQ(opened.size(), 2);
    EXPECT_EQ(opened[0], QUrl(backend->rootUrl() + u"/privacy"_s));
    EXPECT_EQ(opened[1], QUrl(backend->rootUrl() + u"/terms"_s));
    EXPECT_EQ(navigator->currentSnackBarText(), QString());

    // The fixture's browser reads this at each call, so it affects the next press but not the
    // links already opened.
    browserAnswers = false;
    press(screen, u"settings_rate"_s);
    // The address is recorded before the refusal is returned, so a refused link still appears in
    // the list.
    EXPECT_EQ(opened.last(), QUrl(u"https://play.google.com/store/apps/details?id=com.orvindale.app"_s));
    EXPECT_EQ(navigator->currentSnackBarText(), u"Could not open the link."_s);
}

TEST_F(SettingsScreenTest, DeletionEndsOnTheFirstRouteWithOnlyTheThemeStored)
{
    // Starts in the light theme so that the last check can tell a kept choice from the dark theme
    // other tests start with.
    startSignedIn(false);
    // Opening the notes gives the account a folder on disk, so its removal can be observed.
    awaitOrFail(controller().ensureNotesOpen());
    // The key is read while the account still exists, because the folder's path is worked out from
    // it.
    const std::optional<QString> notesKey = StorageService::instance().getNotesAccountKey();
    ASSERT_TRUE(notesKey.has_value());
    const QString notesFolder = dataDir() + u"/notes/accounts/"_s + accountDirName(*notesKey);
    ASSERT_TRUE(QDir(notesFolder).exists());
    showRootShell();
    SettingsScreen *screen = openSettingsFromGear();
    ASSERT_NE(screen, nullptr);

    // Dismissing the question deletes nothing.
    press(screen, u"settings_delete_account"_s);
    ASSERT_NE(qobject_cast<DeleteAccountConfirmDialog *>(navigator->topRoute()->content()), nullptr);
    navigator->maybePop();
    settleAll();
    EXPECT_TRUE(controller().user().has_value());
    // The back end must not have been asked either, not merely have left the account in place.
    EXPECT_TRUE(backend->requestsTo(u"/api/auth/account"_s).isEmpty());

    press(screen, u"settings_delete_account"_s);
    auto *confirm = navigator->topRoute()->content();
    press(confirm, u"settings_delete_confirm_button"_s);
    settleAll();
    EXPECT_FALSE(controller().user().has_value());
    EXPECT_EQ(navigator->routes().size(), 1);
    EXPECT_EQ(navigator->currentSnackBarText(), u"Account permanently deleted."_s);
    // The notes on this device go together with the account, not just the sign-in.
    EXPECT_FALSE(QDir(notesFolder).exists());
    // A new start finds no account, and the light theme the user chose.
    restart();
    EXPECT_FALSE(controller().user().has_value());
    EXPECT_FALSE(controller().isDarkMode());
}

TEST_F(SettingsScreenTest, ARefusedDeletionClosesItsProgressAndSaysWhy)
{
    startSignedIn(true);
    showRootShell();
    SettingsScreen *screen = openSettingsFromGear();
    ASSERT_NE(screen, nullptr);
    // The back end will answer the deletion with status 500 and an empty object; the status
    // reappears in the message as "error 500".
    backend->script("DELETE", u"/api/auth/account"_s, {500, Json::object()});

    press(screen, u"settings_delete_account"_s);
    press(navigator->topRoute()->content(), u"settings_delete_confirm_button"_s);
    // Both the question and the progress dialog must have closed for the settings screen to be on
    // top.
    EXPECT_EQ(navigator->topRoute()->content(), screen);
    EXPECT_EQ(
        navigator->currentSnackBarText(), u"The server could not delete your account (error 500). Please try again."_s);
    EXPECT_TRUE(controller().user().has_value());
}

TEST_F(SettingsScreenTest, AFailedDeletionClosesItsOwnProgressWhereverItStands)
{
    startSignedIn(true);
    showRootShell();
    SettingsScreen *screen = openSettingsFromGear();
    ASSERT_NE(screen, nullptr);
    // Starts a deletion that will fail and returns while its progress dialog is showing.
    const auto startDeletion = [&] {
        backend->script("DELETE", u"/api/auth/account"_s, {500, Json::object(), 300});
        press(screen, u"settings_delete_account"_s);
        // Clicks directly instead of using press(), which would settle the back end's answer too
        // and could close the progress dialog before it is seen.
        navigator->topRoute()->content()->findChild<QAbstractButton *>(u"settings_delete_confirm_button"_s)->click();
        EXPECT_TRUE(waitUntil(
            [&] { return qobject_cast<DeletingAccountDialog *>(navigator->topRoute()->content()) != nullptr; }));
    };

    // A layer pushed over the progress dialog meanwhile stays; the dialog goes.
    startDeletion();
    Route *progress = navigator->topRoute();
    ASSERT_NE(qobject_cast<DeletingAccountDialog *>(progress->content()), nullptr);
    // The back action does nothing while it shows.
    navigator->maybePop();
    EXPECT_EQ(navigator->topRoute(), progress);
    auto *over = new QWidget;
    navigator->pushRoute(RouteKind::dialog, over);
    // The message marks the arrival of the failure; the routes are checked only after it.
    ASSERT_TRUE(waitUntil([&] { return !navigator->currentSnackBarText().isEmpty(); }));
    EXPECT_EQ(navigator->topRoute()->content(), over);
    // The three routes are the shell, the settings screen and the pushed layer, so the progress
    // dialog has gone from between them.
    EXPECT_EQ(navigator->routes().size(), 3);
    EXPECT_EQ(
        navigator->currentSnackBarText(), u"The server could not delete your account (error 500). Please try again."_s);
    navigator->pop();
    // Clears the first failure's message; otherwise the empty text expected at the end would not
    // show that the second one stayed silent.
    navigator->removeCurrentSnackBar();
    settleAll();

    // With the settings screen gone, the dialog still closes and nothing is said.
    startDeletion();
    progress = navigator->topRoute();
    // Removes the settings screen from beneath the progress dialog, so the failure arrives when
    // the screen that began the deletion is gone.
    navigator->removeRoute(navigator->routeOf(screen));
    settleAll();
    ASSERT_TRUE(waitUntil([&] { return navigator->routes().size() == 1; }));
    // Runs whatever the closing left queued, so that a late message would be caught by the next
    // check.
    settleAll();
    EXPECT_EQ(navigator->currentSnackBarText(), QString());
    EXPECT_TRUE(controller().user().has_value());
}

TEST_F(SettingsScreenTest, DuringASessionTheScreenRefreshesInPlaceKeepingTypedTextAndFocus)
{
    startSignedIn(true);
    showRootShell();
    // Keyboard focus belongs to the active window, so the window is activated before the input is
    // given focus.
    navigator->activateWindow();
    SettingsScreen *screen = openSettingsFromGear();
    ASSERT_NE(screen, nullptr);
    // The session starts before the widgets are listed, so that any widgets it adds are already
    // there and only the ticks are tested.
    awaitOrFail(controller().startSession(VorezActivityType::deepWork, {}, 25, VorezMode::normal));
    settleAll();
    auto *input = part<QLineEdit>(screen, u"websites_input"_s);
    input->setFocus();
    input->setText(u"news.exam"_s);
    // Keeps the pointers in order. Comparing the lists later fails if a tick adds, removes,
    // reorders or recreates a widget, even when the new one looks the same.
    const QList<QWidget *> before = screen->findChildren<QWidget *>();
    for (int second = 0; second < 5; ++second) {
        // Moves the clock by one second and then ticks by hand, so five passes cover five seconds
        // of the 25 minutes without waiting.
        clock->advance(1000);
        controller().tickSessionForTests();
        settleAll();
    }
    EXPECT_EQ(input->text(), u"news.exam"_s);
    EXPECT_EQ(screen->findChildren<QWidget *>(), before);
    EXPECT_TRUE(input->hasFocus() || QApplication::focusWidget() == input);
}

} // namespace
