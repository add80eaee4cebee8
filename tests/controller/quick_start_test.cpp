/*
 * Exercises remembered start settings, blocking switches and the phone-only allow list while the
 * back end is out of reach, so what the tests expect has to come from the device alone. A test
 * awaits a change through the controller, then compares the controller's view with the storage
 * service or with the running session. Start-up has to finish first, because the tests rely on an
 * app list that is already filled.
 */
#include "await.h"
#include "controller_fixture.h"
#include "services/storage_service.h"
#include "state/vorez_controller.h"

using namespace Qt::StringLiterals;

namespace {

class QuickStart : public ControllerFixture
{
protected:
    void SetUp() override
    {
        ControllerFixture::SetUp();
        makeUnreachable();
        awaitOrFail(controller().init());
        drain();
    }
    // Asks the storage service, not the controller, so a value that was changed but not saved
    // shows up. It is empty until something has been saved; dereference it only after a save.
    static std::optional<QuickStartSettings> stored()
    {
        const std::optional<Json> settings = StorageService::instance().getLastSessionSettings();
        return settings ? std::optional(QuickStartSettings::fromJson(*settings)) : std::nullopt;
    }
};

TEST_F(QuickStart, DefaultsAndClampedMinutes)
{
    const QuickStartSettings defaults = controller().quickStartSettings();
    EXPECT_EQ(defaults.durationMinutes, 25);
    EXPECT_EQ(defaults.mode, VorezMode::force);
    EXPECT_EQ(defaults.activityType, VorezActivityType::deepWork);
    EXPECT_FALSE(defaults.learningTopic.has_value());

    // Pairs of minutes asked for and minutes kept: 2 is raised to 5, 5000 is cut to 1440 (one
    // whole day), and 45 passes unchanged. The clamped figure is also the one stored.
    for (auto [asked, kept] : {std::pair{2, 5}, std::pair{5000, 1440}, std::pair{45, 45}}) {
        awaitOrFail(controller().setQuickStartMinutes(asked));
        EXPECT_EQ(controller().quickStartSettings().durationMinutes, kept);
        EXPECT_EQ(stored()->durationMinutes, kept);
    }
}

TEST_F(QuickStart, TopicOnlyStaysWithLearning)
{
    awaitOrFail(controller().startSession(
        VorezActivityType::aiLearning, {}, 30, VorezMode::normal, u"Graphs"_s, /*rememberForQuickStart=*/true));
    EXPECT_EQ(controller().quickStartSettings().learningTopic, u"Graphs"_s);
    awaitOrFail(controller().emergencyExitSession());

    // No mode is given here, so the normal mode remembered from the session stays, while the topic
    // goes with the activity.
    awaitOrFail(controller().updateQuickStart(VorezActivityType::deepWork));
    EXPECT_FALSE(controller().quickStartSettings().learningTopic.has_value());
    EXPECT_EQ(controller().quickStartSettings().mode, VorezMode::normal);
    // Going back to learning must not revive "Graphs". Neither update names a length, so the
    // stored 30 still comes from the session above.
    awaitOrFail(controller().updateQuickStart(VorezActivityType::aiLearning, VorezMode::force));
    EXPECT_FALSE(controller().quickStartSettings().learningTopic.has_value());
    EXPECT_EQ(stored()->activityType, VorezActivityType::aiLearning);
    EXPECT_EQ(stored()->mode, VorezMode::force);
    EXPECT_EQ(stored()->durationMinutes, 30);
}

TEST_F(QuickStart, ToggleFlipsByIdOrPackage)
{
    ASSERT_FALSE(controller().apps().isEmpty());
    // A copy from before the switch: its flag stays the old state that the later lines compare
    // against.
    const AppInfo first = controller().apps().first();
    const int blocked = controller().blockedAppsCount();

    EXPECT_FALSE(awaitOrFail(controller().toggleAppBlocked(u"no-such-program"_s)));

    EXPECT_TRUE(awaitOrFail(controller().toggleAppBlocked(first.packageName)));
    EXPECT_EQ(controller().apps().first().isBlocked, !first.isBlocked);
    EXPECT_EQ(controller().blockedAppsCount(), blocked + (first.isBlocked ? -1 : 1));
    EXPECT_EQ(StorageService::instance().getApps().first().isBlocked, !first.isBlocked);
}

TEST_F(QuickStart, PhoneOnlyAllowListAndStart)
{
    EXPECT_EQ(controller().phoneOnlyMinutes(), 60);
    // The empty name is dropped and the repeat collapses, so three entries leave one.
    EXPECT_TRUE(awaitOrFail(controller().addPhoneOnlyAllowed({u""_s, u"calc.exe"_s, u"calc.exe"_s})));
    EXPECT_EQ(controller().phoneOnlyAllowedPackages(), QStringList{u"calc.exe"_s});
    EXPECT_FALSE(awaitOrFail(controller().addPhoneOnlyAllowed({})));

    awaitOrFail(controller().startPhoneOnlyMode(30));
    ASSERT_TRUE(controller().isPhoneOnlyActive());
    const VorezSession session = *controller().activeSession();
    EXPECT_EQ(session.mode, VorezMode::force);
    EXPECT_EQ(session.activityType, VorezActivityType::silentVorez);
    EXPECT_EQ(session.durationMinutes, 30);
    EXPECT_FALSE(session.blockedPackageNames.contains(u"calc.exe"_s));
    EXPECT_FALSE(controller().canAddPhoneOnlyAllowed());
    EXPECT_FALSE(awaitOrFail(controller().addPhoneOnlyAllowed({u"notes.exe"_s})));

    // Already running: nothing changes.
    awaitOrFail(controller().startPhoneOnlyMode(90));
    EXPECT_EQ(controller().activeSession()->id, session.id);
    EXPECT_EQ(controller().activeSession()->durationMinutes, 30);

    // Removing is still accepted while the mode runs, unlike adding.
    awaitOrFail(controller().removePhoneOnlyAllowed(u"calc.exe"_s));
    EXPECT_TRUE(controller().phoneOnlyAllowedPackages().isEmpty());
}

} // namespace
