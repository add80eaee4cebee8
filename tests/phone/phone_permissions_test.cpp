/*
 * Tests how the user is led to turn on the two Android settings that blocking needs, usage access
 * and display over other apps. The fake phone answers whether each is on, and its record of calls
 * shows which settings page was opened and how often a setting was read. A request stays open as
 * long as its sheet does, so tests start it, wait for the sheet, press its buttons and only then
 * await the answer. Changed settings are noticed when the app resumes, which comeBack plays
 * through. The paused form and the banner lead into the same sheet.
 */
#include "app_lifecycle.h"
#include "phone_running_fixture.h"
#include "screens/main_shell.h"
#include "screens/session_setup/select_apps_screen.h"
#include "screenshots.h"
#include "services/native_platform_service.h"
#include "ui/app_colors.h"
#include "widgets/blocking_paused_banner.h"
#include "widgets/blocking_permissions.h"
#include "widgets/permission_setup_sheet.h"

#include <QAbstractButton>
#include <QLabel>

using namespace Qt::StringLiterals;

namespace {

class PhonePermissionsTest : public PhoneRunningFixture
{
protected:
    void TearDown() override
    {
        // The lifecycle object is shared by the whole process, so a state left by one test would
        // be met by the next.
        AppLifecycle::instance().setState(AppLifecycleState::resumed);
        PhoneRunningFixture::TearDown();
    }
    // Sets only what the phone will answer from now on. An open sheet learns of it at its next
    // read, so tests follow this with comeBack.
    void permissions(bool usage, bool overlay)
    {
        phone->answer(u"isUsageAccessEnabled"_s, usage);
        phone->answer(u"isOverlayEnabled"_s, overlay);
    }
    PermissionSetupSheet *sheet() const { return find<PermissionSetupSheet>(u"permission_setup_sheet"_s); }
    QString text(const QString &key) const
    {
        if (auto *label = find<QLabel>(key))
            return label->text();
        if (auto *button = find<QAbstractButton>(key))
            return button->text();
        return u"<none: "_s + key + u'>';
    }
    bool shown(const QString &key) const
    {
        QWidget *widget = find(key);
        // Relative to the sheet, so a note hidden inside an open sheet counts as not shown.
        return widget && widget->isVisibleTo(sheet());
    }
    void tap(const QString &key)
    {
        // The button is used unchecked and must exist. click() needs no position, so a button
        // scrolled out of view works too.
        find<QAbstractButton>(key)->click();
        waitForChange();
    }
    // The user comes back from a settings page.
    void comeBack()
    {
        // Passing through paused makes the following resumed a real change of state.
        AppLifecycle::instance().setState(AppLifecycleState::paused);
        AppLifecycle::instance().setState(AppLifecycleState::resumed);
        waitForChange();
    }
    // Earlier steps read the setting as well, so compare this with a count taken beforehand, not
    // with a fixed number.
    qsizetype usageReads() const { return phone->callsOf(u"isUsageAccessEnabled"_s).size(); }
};

TEST_F(PhonePermissionsTest, BothOnNeedNoSheet)
{
    MainShell *shell = showPhoneShell();
    // No answers are set here: the fixture's phone has both settings on to begin with, and the
    // request ends with true at once.
    EXPECT_TRUE(awaitOrFail(ProtectionPermissions::request(shell, NativePlatformService::instance())));
    awaitOrFail(ProtectionPermissions::showPaused(shell, NativePlatformService::instance(), u"Instagram"_s));
    EXPECT_EQ(sheet(), nullptr);
    EXPECT_EQ(navigator->routes().size(), 1);
}

TEST_F(PhonePermissionsTest, AViewGoneBeforeTheAnswerGetsFalseAndNoSheet)
{
    MainShell *shell = showPhoneShell();
    permissions(false, true);
    auto *asker = new QWidget(shell);
    auto asking = ProtectionPermissions::request(asker, NativePlatformService::instance());
    // The asking view goes while its request is still open, so the answer arrives with nothing
    // left to put a sheet on. The request must still end, or the await below would fail.
    delete asker;
    EXPECT_FALSE(awaitOrFail(std::move(asking)));
    settle();
    EXPECT_EQ(sheet(), nullptr);
}

TEST_F(PhonePermissionsTest, TheSheetWalksThroughBothSettingsPages)
{
    MainShell *shell = showPhoneShell();
    permissions(false, false);
    // Not awaited here: the answer comes only when the sheet closes, and the test itself has to
    // press the buttons that close it.
    auto asking = ProtectionPermissions::request(shell, NativePlatformService::instance());
    ASSERT_TRUE(waitUntil([this] { return sheet() != nullptr; }));
    settle();
    EXPECT_EQ(text(u"permission_title"_s), u"Set up blocking"_s);
    EXPECT_EQ(text(u"permission_subtitle"_s), u"Step 1 of 2 \u00b7 two Android settings"_s);
    EXPECT_EQ(text(u"permission_primary"_s), u"Agree & open Usage access"_s);
    EXPECT_EQ(text(u"permission_not_now"_s), u"Not now"_s);
    EXPECT_EQ(text(u"permission_step_usage_chip"_s), u"Needed"_s);
    EXPECT_EQ(text(u"permission_step_overlay_chip"_s), u"Up next"_s);
    EXPECT_FALSE(shown(u"permission_still_off"_s));
    // The sheet may take at most 92% of the height; the product is cut to whole pixels, so 800
    // allows 736.
    EXPECT_LE(sheet()->height(), int(navigator->height() * 0.92));
    saveScreenshot(*navigator, u"phone_permission_sheet_dark"_s);
    AppColors::setDark(false);
    settle();
    saveScreenshot(*navigator, u"phone_permission_sheet_light"_s);
    AppColors::setDark(true);

    // Escape does not close it; only its buttons do.
    QTest::keyClick(sheet(), Qt::Key_Escape);
    settle();
    ASSERT_NE(sheet(), nullptr);

    tap(u"permission_primary"_s);
    EXPECT_EQ(phone->callsOf(u"openUsageSettings"_s).size(), 1);
    EXPECT_EQ(sheet()->pendingStep(), PermissionSetupSheet::Step::usage);

    // Back with usage access still off: one more read after 600 ms, then the note.
    const qsizetype readsBefore = usageReads();
    comeBack();
    EXPECT_EQ(usageReads(), readsBefore + 1);
    EXPECT_FALSE(shown(u"permission_still_off"_s));
    clock->advance(599);
    waitForChange();
    EXPECT_EQ(usageReads(), readsBefore + 1);
    clock->advance(1);
    waitForChange();
    EXPECT_EQ(usageReads(), readsBefore + 2);
    EXPECT_TRUE(shown(u"permission_still_off"_s));
    EXPECT_EQ(text(u"permission_still_off_text"_s), u"Usage access is still off. Try again."_s);

    tap(u"permission_primary"_s);
    EXPECT_FALSE(shown(u"permission_still_off"_s)) << "trying again clears the note";
    EXPECT_EQ(phone->callsOf(u"openUsageSettings"_s).size(), 2);

    // With the first setting on, the sheet moves to the second by itself: the usage chip turns
    // from "Needed" to "On" and the overlay chip from "Up next" to "Needed".
    permissions(true, false);
    comeBack();
    EXPECT_EQ(text(u"permission_title"_s), u"1 more step"_s);
    EXPECT_EQ(text(u"permission_subtitle"_s), u"Step 2 of 2 \u00b7 Usage access is on"_s);
    EXPECT_EQ(text(u"permission_step_usage_chip"_s), u"On"_s);
    EXPECT_EQ(text(u"permission_step_overlay_chip"_s), u"Needed"_s);
    EXPECT_EQ(text(u"permission_primary"_s), u"Open Display over other apps"_s);
    EXPECT_FALSE(shown(u"permission_still_off"_s));

    tap(u"permission_primary"_s);
    EXPECT_EQ(phone->callsOf(u"openOverlaySettings"_s).size(), 1);
    permissions(true, true);
    comeBack();
    EXPECT_EQ(text(u"permission_title"_s), u"You're all set"_s);
    EXPECT_EQ(text(u"permission_subtitle"_s), u"Stellwick can block the apps you chose."_s);
    EXPECT_EQ(text(u"permission_primary"_s), u"Done"_s);
    // With both settings on there is nothing to put off, so only "Done" is left.
    EXPECT_FALSE(shown(u"permission_not_now"_s));

    tap(u"permission_primary"_s);
    EXPECT_TRUE(awaitOrFail(std::move(asking)));
    EXPECT_EQ(sheet(), nullptr);
}

TEST_F(PhonePermissionsTest, TheSelectScreensEnableOpensTheSheet)
{
    showPhoneShell();
    permissions(false, false);
    navigator->pushRoute(RouteKind::page, new SelectAppsScreen(controller()));
    waitForChange();
    tap(u"select_apps_enable"_s);
    ASSERT_TRUE(waitUntil([this] { return sheet() != nullptr; }));
    EXPECT_EQ(text(u"permission_title"_s), u"Set up blocking"_s);
    tap(u"permission_primary"_s);
    EXPECT_EQ(phone->callsOf(u"openUsageSettings"_s).size(), 1);
    // Leaving the sheet closes it alone; the select screen below must still be the top page.
    tap(u"permission_not_now"_s);
    EXPECT_EQ(sheet(), nullptr);
    EXPECT_NE(qobject_cast<SelectAppsScreen *>(topContent()), nullptr);
}

TEST_F(PhonePermissionsTest, StartsAtTheSecondStepAndNotNowGivesFalse)
{
    MainShell *shell = showPhoneShell();
    // Usage access is on already, so the sheet opens at its second step and shows the first as
    // done.
    permissions(true, false);
    auto asking = ProtectionPermissions::request(shell, NativePlatformService::instance());
    ASSERT_TRUE(waitUntil([this] { return sheet() != nullptr; }));
    EXPECT_EQ(text(u"permission_title"_s), u"1 more step"_s);
    EXPECT_EQ(text(u"permission_step_usage_chip"_s), u"On"_s);
    tap(u"permission_not_now"_s);
    EXPECT_FALSE(awaitOrFail(std::move(asking)));
}

TEST_F(PhonePermissionsTest, ARecheckThatOutlivesTheSheetChangesNothing)
{
    MainShell *shell = showPhoneShell();
    permissions(false, false);
    auto asking = ProtectionPermissions::request(shell, NativePlatformService::instance());
    ASSERT_TRUE(waitUntil([this] { return sheet() != nullptr; }));
    tap(u"permission_primary"_s);
    // Usage access is still off, so this starts the 600 ms wait for the second read. The sheet is
    // closed before that wait is over.
    comeBack();
    tap(u"permission_not_now"_s);
    EXPECT_FALSE(awaitOrFail(std::move(asking)));
    // The wait runs out now, with the sheet gone; it must neither touch the old sheet nor open a
    // new one.
    clock->advance(600);
    waitForChange();
    EXPECT_EQ(sheet(), nullptr);
}

TEST_F(PhonePermissionsTest, ThePausedFormNamesTheSessionsApps)
{
    MainShell *shell = showPhoneShell();
    startSession({phoneInstagram, phoneYouTube}, 30);
    permissions(true, false);
    auto showing = showBlockingPaused(shell, controller());
    ASSERT_TRUE(waitUntil([this] { return sheet() != nullptr; }));
    EXPECT_EQ(text(u"permission_title"_s), u"Blocking is paused"_s);
    const QString apps = sessionPausedAppsText(controller());
    // The order of the session's apps is not fixed, so both are accepted, and the subtitle is
    // compared with the text actually given.
    EXPECT_TRUE(apps == u"Instagram and YouTube"_s || apps == u"YouTube and Instagram"_s) << apps.toStdString();
    EXPECT_EQ(text(u"permission_subtitle"_s), apps + u" can be opened right now"_s);
    EXPECT_EQ(text(u"permission_primary"_s), u"Turn on Display over other apps"_s);
    EXPECT_EQ(text(u"permission_not_now"_s), u"Later"_s);
    permissions(true, true);
    comeBack();
    EXPECT_EQ(text(u"permission_title"_s), u"Blocking is back on"_s);
    EXPECT_EQ(text(u"permission_subtitle"_s), u"Your apps are blocked again."_s);
    tap(u"permission_primary"_s);
    awaitOrFail(std::move(showing));
    EXPECT_EQ(sheet(), nullptr);
}

TEST_F(PhonePermissionsTest, TheBannerTakesNoSpaceUntilPausedAndItsFixOpensThePausedForm)
{
    showPhoneShell();
    startSession({phoneInstagram}, 30);
    permissions(true, false);
    // The box is found by name even while hidden, so finding it says nothing yet about whether it
    // is shown.
    ASSERT_TRUE(waitUntil([this] { return find(u"blocking_paused_banner_box"_s) != nullptr; }));
    QWidget *box = find(u"blocking_paused_banner_box"_s);
    waitForChange();
    EXPECT_FALSE(box->isVisibleTo(box->parentWidget())) << "blocking never counts as paused here, so no space";

    // The card as the paused state shows it.
    box->show();
    waitForChange();
    QWidget *card = find(u"blocking_paused_banner"_s);
    ASSERT_TRUE(card && card->isVisible());
    QStringList lines;
    for (const QLabel *label : card->findChildren<QLabel *>())
        lines.append(label->text());
    EXPECT_EQ(lines, (QStringList{u"Blocking is paused"_s, u"Display over other apps is off"_s}));
    for (const bool dark : {true, false}) {
        AppColors::setDark(dark);
        saveScreenshot(*navigator, u"blocking_paused_banner_"_s + (dark ? u"dark"_s : u"light"_s));
    }
    AppColors::setDark(true);
    tap(u"blocking_paused_fix"_s);
    ASSERT_TRUE(waitUntil([this] { return sheet() != nullptr; }));
    EXPECT_EQ(text(u"permission_title"_s), u"Blocking is paused"_s);
    EXPECT_EQ(text(u"permission_subtitle"_s), u"Instagram can be opened right now"_s);
}

} // namespace
