/*
 * Drives the desktop protection rows against a fake host that can delay or fail its answers and
 * records the calls it gets. The website rows work with the shared extension bridge and website
 * blocker, so each test that uses them sets the bridge's sites first. Actions finish
 * asynchronously, which is why the tests settle before they compare what is shown.
 */
#include "await.h"
#include "fake_desktop_host.h"
#include "navigation/navigator.h"
#include "platform/desktop/extension_bridge.h"
#include "platform/desktop/website_blocker.h"
#include "settings_fixture.h"
#include "widgets/settings_list/desktop_protection_tiles.h"
#include "widgets/settings_list/desktop_websites_tiles.h"
#include "widgets/settings_list/settings_tile.h"
#include "widgets/toggle_switch.h"

#include <QLineEdit>
#include <QPushButton>
#include <QTest>
#include <QToolButton>

using namespace Qt::StringLiterals;

namespace {

class ProtectionTilesTest : public SettingsFixture
{
protected:
    // The protection rows on a page of their own, so snack bars have a place.
    DesktopProtectionTiles *showTiles()
    {
        navigator = std::make_unique<Navigator>();
        auto *tiles = new DesktopProtectionTiles;
        navigator->setHome(tiles);
        navigator->resize(900, 700);
        navigator->show();
        return tiles;
    }
    DesktopWebsitesTiles *websites(DesktopProtectionTiles *tiles) const
    {
        return tiles->findChild<DesktopWebsitesTiles *>();
    }
    void type(DesktopWebsitesTiles *sites, const QString &text)
    {
        // Fills the field and submits it directly, then waits for the addition to finish,
        // including a refusal.
        sites->input()->setText(text);
        sites->add();
        settleAll();
    }
};

TEST_F(ProtectionTilesTest, StartAtSignInMovesOnlyOnceTheHostHasAnswered)
{
    host->launchAtStartup = false;
    // The question is held before the rows are built, because they ask as they appear.
    host->hold(u"getLaunchAtStartup"_s);
    DesktopProtectionTiles *tiles = showTiles();
    settleAll();
    EXPECT_EQ(tiles->startTile()->title(), u"Start when I log in"_s);
    EXPECT_FALSE(tiles->startSwitch()->isEnabled());
    // A click on the row while the current value is unknown must send nothing, or it could reverse
    // a setting the user has not seen.
    tiles->startTile()->click();
    settleAll();
    EXPECT_TRUE(host->callsOf(u"setLaunchAtStartup"_s).isEmpty());

    ASSERT_TRUE(host->release(u"getLaunchAtStartup"_s));
    settleAll();
    EXPECT_TRUE(tiles->startSwitch()->isEnabled());
    EXPECT_FALSE(tiles->startSwitch()->isChecked());

    tiles->startSwitch()->click();
    settleAll();
    EXPECT_TRUE(host->launchAtStartup);
    EXPECT_TRUE(tiles->startSwitch()->isChecked());

    // The switch is on, so the next click tries to turn it off. The host fails, the switch keeps
    // showing the old value and a message explains why.
    host->fail(u"setLaunchAtStartup"_s);
    tiles->startTile()->click();
    settleAll();
    EXPECT_TRUE(tiles->startSwitch()->isChecked());
    EXPECT_EQ(navigator->currentSnackBarText(), u"Couldn't change that setting. Try again."_s);
    // One successful change and one failed one. The early click before the answer is not among
    // them.
    EXPECT_EQ(host->callsOf(u"setLaunchAtStartup"_s).size(), 2);
}

TEST_F(ProtectionTilesTest, AStoreInstallShowsTheFixedRowWithoutAskingTheHost)
{
    // Set before the rows are built, as it decides which kind of row they create.
    host->packaged = true;
    DesktopProtectionTiles *tiles = showTiles();
    settleAll();
    EXPECT_EQ(tiles->startTile()->title(), u"Start with Windows"_s);
    EXPECT_TRUE(tiles->startSwitch()->isHidden());
    tiles->startTile()->click();
    settleAll();
    EXPECT_TRUE(host->callsOf(u"getLaunchAtStartup"_s).isEmpty());
    EXPECT_TRUE(host->callsOf(u"setLaunchAtStartup"_s).isEmpty());
}

TEST_F(ProtectionTilesTest, SitesAreAddedAsBareHostsAndBadOnesAreRefused)
{
    // The bridge is shared by the whole process, so the list is emptied first; the empty hint
    // depends on it.
    awaitOrFail(ExtensionBridge::instance().setSites({}));
    DesktopWebsitesTiles *sites = websites(showTiles());
    ASSERT_NE(sites, nullptr);
    EXPECT_TRUE(sites->findChild<QWidget *>(u"websites_empty"_s)->isVisibleTo(sites));

    type(sites, u"HTTPS://www.News.Example.COM:8080/path/a?q=1#top"_s);
    type(sites, u"forum.example.org."_s);
    type(sites, u"xn--bcher-kva.xn--p1ai"_s);
    EXPECT_EQ(
        sites->shownSites(), (QStringList{u"news.example.com"_s, u"forum.example.org"_s, u"xn--bcher-kva.xn--p1ai"_s}));
    EXPECT_TRUE(sites->input()->text().isEmpty());

    // Among these are a name without a dot, labels that start or end with a hyphen, a label of 64
    // characters where DNS allows 63, and an ending with a digit in it.
    const QString refused[]
        = {u"localhost"_s, u"-bad.com"_s, u"bad-.com"_s, QString(64, u'a') + u".com"_s, u"example.c0m"_s,
            QString(250, u'a').replace(60, 1, u'.').replace(120, 1, u'.').replace(180, 1, u'.') + u".com"_s};
    for (const QString &text : refused) {
        type(sites, text);
        EXPECT_EQ(sites->errorText(), u"Enter a site like reddit.com"_s) << text.toStdString();
        // A refused text stays in the field so it can be corrected, where an accepted one is
        // cleared.
        EXPECT_EQ(sites->input()->text(), text);
    }
    EXPECT_EQ(sites->shownSites().size(), 3);
    // Typing clears the error.
    QTest::keyClick(sites->input(), Qt::Key_X);
    EXPECT_EQ(sites->errorText(), QString());
}

TEST_F(ProtectionTilesTest, ARemovalWaitsForTheSessionAndWhyShowsWhileBlockingIsUnavailable)
{
    awaitOrFail(ExtensionBridge::instance().setSites({u"example.com"_s, u"news.example.org"_s}));
    DesktopWebsitesTiles *sites = websites(showTiles());
    ASSERT_NE(sites, nullptr);
    auto *why = sites->findChild<QPushButton *>(u"websites_why"_s);
    EXPECT_FALSE(why->isVisibleTo(sites));

    // The remove buttons share one object name, so the tooltip tells them apart. The search runs
    // anew for each use and gives null when no row matches.
    const auto removeButton = [&](const QString &site) -> QToolButton * {
        for (QToolButton *button : sites->findChildren<QToolButton *>(u"settings_site_remove"_s)) {
            if (button->toolTip() == u"Remove "_s + site)
                return button;
        }
        return nullptr;
    };
    // A session running for another 25 minutes. While it lasts the list can grow but not shrink:
    // the removal below is ignored, and the added site becomes active straight away.
    ExtensionBridge::instance().publishSession(true, clock->nowMs() + 25 * 60'000, {}, false);
    ASSERT_NE(removeButton(u"example.com"_s), nullptr);
    removeButton(u"example.com"_s)->click();
    settleAll();
    EXPECT_TRUE(sites->shownSites().contains(u"example.com"_s));
    EXPECT_EQ(sites->shownSites().size(), 2);
    type(sites, u"video.example.net"_s);
    EXPECT_TRUE(ExtensionBridge::instance().activeDomains().contains(u"video.example.net"_s));

    ExtensionBridge::instance().publishSession(false, 0, {}, false);
    removeButton(u"example.com"_s)->click();
    settleAll();
    EXPECT_FALSE(sites->shownSites().contains(u"example.com"_s));
    // Three sites were listed after the addition, and the removal outside the session leaves two.
    EXPECT_EQ(sites->shownSites().size(), 2);

    // Handing the blocker a domain is what brings out that blocking is unavailable here, and the
    // explanation button appears.
    awaitOrFail(WebsiteBlocker::instance().setDomains({u"example.com"_s}));
    settleAll();
    EXPECT_TRUE(why->isVisibleTo(sites));
    // The subtitle is looked up as a plain widget, so its text is read through the property
    // system.
    EXPECT_EQ(sites->findChild<QWidget *>(u"websites_subtitle"_s)->property("text").toString(),
        u"These can't be blocked on this computer."_s);
    saveScreenshot(*navigator, u"settings_websites_unavailable"_s);
}

} // namespace
