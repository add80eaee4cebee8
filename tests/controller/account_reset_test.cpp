/*
 * Checks what is left on the device after a sign-out and after an account removal. Both clear the
 * profile and reset the store down to the dark mode choice; they differ in the notes folder and in
 * whether a removal is published. The tests adopt an account, wait for its notes store to open,
 * run the reset and then look at the store, the controller and the disk. The last test covers the
 * profile used without an account.
 */
#include "account_fixture.h"

#include "await.h"
#include "models/app_info.h"
#include "services/api_service.h"
#include "services/storage_service.h"
#include "state/vorez_controller.h"
#include "storage/settings_store.h"
#include "ui/app_colors.h"

#include <QDir>

namespace {

using AccountResetTest = AccountFixture;

// Reduces the apps to their package names in order, so two lists can be compared without their
// other fields.
QStringList packagesOf(const QList<AppInfo> &apps)
{
    QStringList packages;
    for (const AppInfo &app : apps)
        packages.append(app.packageName);
    return packages;
}

TEST_F(AccountResetTest, SignOutLeavesOnlyTheDarkModeChoiceAndKeepsTheNotes)
{
    // Kept from before the reset, because the notes folder is named after the id and the profile
    // is gone afterwards.
    const QString id = json::readString(adoptAccount(), "id");
    // The folder must exist before the sign-out, or finding it afterwards would prove nothing.
    waitForNotes();
    awaitOrFail(controller().toggleDarkMode(false));
    ASSERT_TRUE(QDir(notesFolderOf(id)).exists());

    awaitOrFail(controller().logout());

    // A single settings key remains, and its document holds just the one field.
    EXPECT_EQ(SettingsStore::instance().keys(), QStringList{StorageService::storeKey});
    EXPECT_EQ(storedDocument(), (Json{{"dark_mode_enabled", false}}));
    EXPECT_FALSE(AppColors::isDark());
    EXPECT_FALSE(controller().user());
    EXPECT_FALSE(controller().onboardingCompleted());
    EXPECT_EQ(controller().stats().totalXp, 0);
    EXPECT_FALSE(ApiService::instance().token());
    EXPECT_FALSE(controller().apps().isEmpty());
    EXPECT_EQ(packagesOf(controller().apps()), packagesOf(StorageService::instance().getApps())) << "the defaults";
    EXPECT_TRUE(QDir(notesFolderOf(id)).exists());
    EXPECT_EQ(controller().accountRemoval().value(), std::nullopt);
    // The colour mode is global state, so it is put back for the tests that follow in the same
    // process.
    AppColors::setDark(true);
}

TEST_F(AccountResetTest, TwoRacingRemovalsResetOnceAndPublishOnce)
{
    const QString id = json::readString(adoptAccount(), "id");
    waitForNotes();
    int published = 0;
    QObject::connect(&controller().accountRemoval(), &ValueNotifierBase::changed, [&] { ++published; });

    // Both removals are started before either is awaited. The second joins the one already
    // running, so there is one notification and its byUser stays false, as the first call set it;
    // the true from the second is not used.
    auto first = controller().handleAccountRemoved();
    auto second = controller().handleAccountRemoved(true);
    awaitOrFail(std::move(second));
    awaitOrFail(std::move(first));

    EXPECT_EQ(published, 1);
    ASSERT_TRUE(controller().accountRemoval().value());
    EXPECT_FALSE(controller().accountRemoval().value()->byUser);
    EXPECT_FALSE(controller().removingAccount());
    EXPECT_FALSE(QDir(notesFolderOf(id)).exists());
    EXPECT_EQ(storedDocument(), (Json{{"dark_mode_enabled", true}}));

    // A report after the removal has finished runs it again.
    awaitOrFail(controller().handleAccountRemoved(true));
    // With no removal in progress the call counts as a new one, and this time its own byUser value
    // is published.
    EXPECT_EQ(published, 2);
    EXPECT_TRUE(controller().accountRemoval().value()->byUser);
}

TEST_F(AccountResetTest, RemovalMayKeepTheNotes)
{
    const QString id = json::readString(adoptAccount(), "id");
    waitForNotes();
    // The second argument keeps the notes folder on disk, while the profile is still cleared.
    awaitOrFail(controller().handleAccountRemoved(false, false));
    EXPECT_TRUE(QDir(notesFolderOf(id)).exists());
    EXPECT_FALSE(controller().user());
}

TEST_F(AccountResetTest, LocalProfileAndDarkMode)
{
    // Nobody is signed in, so setting a name creates a local profile that starts with 100 XP and a
    // streak of 1. Only the display name reaches the store.
    awaitOrFail(controller().updateUserName(QStringLiteral("Grace")));
    ASSERT_TRUE(controller().user());
    EXPECT_EQ(controller().user()->id, QStringLiteral("local_user"));
    EXPECT_EQ(controller().user()->name, QStringLiteral("Grace"));
    EXPECT_EQ(controller().user()->totalXp, 100);
    EXPECT_EQ(controller().user()->streakDays, 1);
    EXPECT_FALSE(storedDocument().contains("saved_user_profile")) << "the local profile lives in memory";
    EXPECT_EQ(storedDocument().value("user_display_name", Json()), Json("Grace"));

    adoptAccount();
    // With an account present the same call renames that profile and leaves its id alone.
    awaitOrFail(controller().updateUserName(QStringLiteral("Ada L.")));
    EXPECT_EQ(controller().user()->name, QStringLiteral("Ada L."));
    EXPECT_NE(controller().user()->id, QStringLiteral("local_user"));
}

} // namespace
