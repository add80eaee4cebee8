/*
 * Checks the two pieces of state that only the phone form fills: the essential apps and the reel
 * statistics. The tests script the phone's answers by method name, then make the controller ask by
 * resuming the app or by calling refreshReelStats(). What it keeps and how often it notifies is
 * compared after each round. On the desktop both must stay empty.
 */
#include "await.h"
#include "brain_fixture.h"
#include "services/app_icon_service.h"
#include "state/vorez_controller.h"

using namespace Qt::StringLiterals;

namespace {

// Leaves the name key out when no name is given, so that a test can send an entry with a package
// alone.
EncodableValue app(const QString &package, const QString &name = {})
{
    EncodableMap map{{u"packageName"_s, package}};
    if (!name.isEmpty())
        map.insert(u"name"_s, name);
    return map;
}

QCoro::Task<QMap<QString, QByteArray>> noIcons()
{
    co_return QMap<QString, QByteArray>();
}

class EssentialsTest : public BrainFixture
{
protected:
    // Returning to the foreground makes the controller ask the phone again. The answer is handled
    // after the call returns, so drain() has to follow.
    void resume()
    {
        controller().didChangeAppLifecycleState(AppLifecycleState::resumed);
        drain();
    }
    // Records what the icon service is asked to fetch.
    void recordIconRequests()
    {
        AppIconService::instance().setIconSource([this](QStringList programs) {
            iconRequests.append(programs);
            return noIcons();
        });
    }

    QStringList iconRequests;
};

TEST_F(EssentialsTest, DesktopHasNone)
{
    start();
    EXPECT_TRUE(controller().essentialApps().sameAs(EssentialApps()));
    EXPECT_FALSE(controller().reelCounterEnabled());
    EXPECT_TRUE(controller().reelStats().counts.isEmpty());
}

TEST_F(EssentialsTest, PhoneAnswersAreKeptUntilAUsableOneDiffers)
{
    useScriptedPhone();
    start();
    EXPECT_TRUE(controller().essentialApps().packages.isEmpty());
    recordIconRequests();
    // The packages list is empty, so the set is gathered from the entries: one phone, one camera
    // and one payments app make 3. The text "junk" is no map and is skipped.
    phone->answer(u"getEssentialApps"_s,
        EncodableMap{{u"packages"_s, EncodableList()}, {u"phone"_s, app(u"com.dial"_s)},
            {u"camera"_s, app(u"com.cam"_s, u"Camera"_s)},
            {u"payments"_s, EncodableList{app(u"com.pay"_s, u"Pay"_s), u"junk"_s}}});
    resume();
    const EssentialApps &apps = controller().essentialApps();
    EXPECT_EQ(apps.packages, (QSet<QString>{u"com.dial"_s, u"com.cam"_s, u"com.pay"_s}));
    ASSERT_TRUE(apps.phone);
    // The entry had no name, so its package name is used instead.
    EXPECT_EQ(apps.phone->name, u"com.dial"_s);
    EXPECT_TRUE(iconRequests.isEmpty()) << "no icon is asked in the phone form";

    // Nothing usable: what is known stays.
    for (const EncodableValue &answer :
        {EncodableValue(EncodableMap{{u"packages"_s, EncodableList()}}), EncodableValue()}) {
        phone->answer(u"getEssentialApps"_s, answer);
        resume();
        EXPECT_EQ(controller().essentialApps().packages.size(), 3);
    }

    // A usable answer replaces the known apps as a whole and is not merged, so the phone entry
    // from before is gone as well.
    phone->answer(u"getEssentialApps"_s, EncodableMap{{u"packages"_s, EncodableList{u"com.bank"_s}}});
    resume();
    EXPECT_EQ(controller().essentialApps().packages, QSet<QString>{u"com.bank"_s});
    EXPECT_FALSE(controller().essentialApps().phone);
}

TEST_F(EssentialsTest, ReelStatisticsNotifyOnlyWhenTheyChange)
{
    useScriptedPhone();
    start();
    // The scripted service answers nothing: counter off, no counts.
    EXPECT_FALSE(controller().reelCounterEnabled());
    const EncodableMap counts{{u"2025-03-03"_s, EncodableMap{{u"com.video"_s, 4}}}};
    phone->answer(u"isReelCounterEnabled"_s, true);
    phone->answer(u"getReelCounts"_s, counts);

    awaitOrFail(controller().refreshReelStats());
    // The second refresh gets the same answers and must stay silent, which leaves the count at 1.
    awaitOrFail(controller().refreshReelStats());
    EXPECT_EQ(notifications, 1);
    EXPECT_TRUE(controller().reelCounterEnabled());
    EXPECT_EQ(controller().reelStats().counts.value(u"2025-03-03"_s).value(u"com.video"_s), 4);

    // Unlike with the essential apps, an empty answer is taken at its word here: the counter goes
    // off and the counts are cleared, with a single notification for both.
    phone->answer(u"isReelCounterEnabled"_s, EncodableValue());
    phone->answer(u"getReelCounts"_s, EncodableValue());
    awaitOrFail(controller().refreshReelStats());
    EXPECT_EQ(notifications, 2);
    EXPECT_FALSE(controller().reelCounterEnabled());
    EXPECT_TRUE(controller().reelStats().counts.isEmpty());
}

} // namespace
