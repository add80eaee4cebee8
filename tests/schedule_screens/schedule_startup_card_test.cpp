/*
 * Checks the page's card for starting with the system against a fake host whose answers can be
 * held back, refused or changed. The card reads the setting when the page is shown, on return to
 * the app and on controller notices, and writes it when its switch is clicked. The switch follows
 * the host's confirmed state and not the click. Host behaviour that concerns the first read has to
 * be arranged before showPage().
 */
#include "app_lifecycle.h"
#include "await.h"
#include "desktop/schedule/desktop_schedule_page.h"
#include "desktop/schedule/schedule_startup_card.h"
#include "schedule_page_fixture.h"
#include "widgets/toggle_switch.h"

#include <QLabel>

using namespace Qt::StringLiterals;

namespace {

const QString startupOffText = u"Schedules only run while Stellwick is running. Turn this on so they keep working "
                               u"after a restart. Stellwick starts quietly in the tray."_s;
const QString startupOnText
    = u"Stellwick starts in the tray when you sign in, so schedules keep working after a restart."_s;

class ScheduleStartupCardTest : public SchedulePageFixture
{
protected:
    ScheduleStartupCard *card() const { return page->startupCard(); }
    QString cardText() const { return card()->findChild<QLabel *>(u"schedule_startup_text"_s)->text(); }
    // Leaves the app and comes back to it, which makes the card read the setting again.
    void read()
    {
        AppLifecycle::instance().setState(AppLifecycleState::inactive);
        AppLifecycle::instance().setState(AppLifecycleState::resumed);
        settle();
    }
};

TEST_F(ScheduleStartupCardTest, WarnsUntilTheFirstReadThenSwitchesOn)
{
    // Held before the page exists, so the first read stays unanswered and the card can be seen in
    // its unknown state: warning, off and disabled.
    host->hold(u"getLaunchAtStartup"_s);
    showPage();
    EXPECT_EQ(card()->findChild<QLabel *>(u"schedule_startup_title"_s)->text(), u"Start when I log in"_s);
    EXPECT_TRUE(card()->warns());
    EXPECT_EQ(cardText(), startupOffText);
    EXPECT_FALSE(card()->toggle()->isChecked());
    EXPECT_FALSE(card()->toggle()->isEnabled());

    // Polled, because the read may not have reached the host yet when the page first shows.
    ASSERT_TRUE(waitUntil([&] { return host->release(u"getLaunchAtStartup"_s); }));
    ASSERT_TRUE(waitUntil([&] { return card()->toggle()->isEnabled(); }));
    card()->toggle()->click();
    EXPECT_FALSE(card()->toggle()->isChecked()); // not before the host confirms
    ASSERT_TRUE(waitUntil([&] { return card()->startupOn() == true; }));
    ASSERT_EQ(host->callsOf(u"setLaunchAtStartup"_s).size(), 1);
    EXPECT_EQ(
        host->callsOf(u"setLaunchAtStartup"_s).first().arguments, EncodableValue(EncodableMap{{u"enabled"_s, true}}));
    EXPECT_TRUE(card()->toggle()->isChecked());
    EXPECT_FALSE(card()->warns());
    EXPECT_EQ(cardText(), startupOnText);
    const QImage track = card()->toggle()->grab().toImage();
    // Eight pixels in from the left at half height lies on the track, clear of the knob, which
    // rests at the right while the switch is on.
    EXPECT_EQ(track.pixelColor(8, track.height() / 2).rgb(), QColor::fromRgba(0xFF4F46E5).rgb()) << "indigo while on";
}

TEST_F(ScheduleStartupCardTest, RefusedWriteKeepsTheSwitch)
{
    showPage();
    ASSERT_TRUE(waitUntil([&] { return card()->toggle()->isEnabled(); }));
    host->fail(u"setLaunchAtStartup"_s);
    card()->toggle()->click();
    ASSERT_TRUE(waitUntil([&] { return !snackText().isEmpty(); }));
    EXPECT_EQ(snackText(), u"Couldn't change that setting. Try again."_s);
    // The message lasts exactly four seconds: still there at 3,999 ms, gone at 4,000.
    clock->advance(3'999);
    EXPECT_FALSE(snackText().isEmpty());
    clock->advance(1);
    EXPECT_TRUE(snackText().isEmpty());
    EXPECT_FALSE(card()->toggle()->isChecked());
    EXPECT_TRUE(card()->toggle()->isEnabled());
    EXPECT_EQ(card()->startupOn(), false);
}

TEST_F(ScheduleStartupCardTest, ReadBegunBeforeAWriteIsDropped)
{
    showPage();
    ASSERT_TRUE(waitUntil([&] { return card()->toggle()->isEnabled(); }));
    // Held only after the first read has enabled the switch. The read started next carries the old
    // "off" answer and waits while the click's write turns the setting on; when released it is out
    // of date and must not turn the switch back.
    host->hold(u"getLaunchAtStartup"_s);
    read(); // answers off, held
    card()->toggle()->click();
    ASSERT_TRUE(waitUntil([&] { return card()->startupOn() == true; }));
    ASSERT_TRUE(waitUntil([&] { return host->release(u"getLaunchAtStartup"_s); }));
    settle();
    EXPECT_EQ(card()->startupOn(), true);
    EXPECT_TRUE(card()->toggle()->isChecked());
}

TEST_F(ScheduleStartupCardTest, PackagedInstallShowsTheSystemSettingsText)
{
    // Set before the page is built, because a packaged install must neither read nor write the
    // setting through the host: both call lists stay empty.
    host->packaged = true;
    showPage();
    ASSERT_TRUE(waitUntil([&] { return card()->packaged(); }));
    EXPECT_EQ(cardText(),
        u"Schedules only run while Stellwick is running. Turn on Stellwick in Windows Settings > Apps > "
        u"Startup to keep them working after a restart."_s);
    EXPECT_FALSE(card()->toggle()->isVisibleTo(card()));
    EXPECT_TRUE(card()->warns());
    EXPECT_TRUE(host->callsOf(u"getLaunchAtStartup"_s).isEmpty());
    EXPECT_TRUE(host->callsOf(u"setLaunchAtStartup"_s).isEmpty());
}

TEST_F(ScheduleStartupCardTest, NoticeRereadsOnlyAfterThirtySeconds)
{
    showPage();
    ASSERT_TRUE(waitUntil([&] { return card()->toggle()->isEnabled(); }));
    // Counted after the first read is done, so the later checks measure only what the notices
    // cause: none at once, exactly one after 30 seconds.
    const qsizetype reads = host->callsOf(u"getLaunchAtStartup"_s).size();
    Q_EMIT controller().changed();
    settle();
    EXPECT_EQ(host->callsOf(u"getLaunchAtStartup"_s).size(), reads);
    clock->advance(30'000);
    // Changed behind the card's back, so startupOn() can turn true only through a new read.
    host->launchAtStartup = true;
    Q_EMIT controller().changed();
    ASSERT_TRUE(waitUntil([&] { return card()->startupOn() == true; }));
    EXPECT_EQ(host->callsOf(u"getLaunchAtStartup"_s).size(), reads + 1);
}

} // namespace
