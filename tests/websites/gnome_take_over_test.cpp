/*
 * Checks how the website blocker takes over the GNOME proxy setting and gives it back. The blocker
 * writes its script address through gsettings, while the tests read and change the same private
 * keyfile as the user would. A copy of the user's setting lies in the settings store from the
 * take-over to a successful give-back, and most failure tests turn on that copy surviving. Putting
 * a failing tool first in PATH breaks the blocker's access, but not the tests' own.
 */
#include "app_lifecycle.h"
#include "platform/desktop/gnome_proxy.h"
#include "platform/desktop/website_blocker.h"
#include "platform/platform_caps.h"
#include "storage/settings_store.h"
#include "websites_support.h"

#include <QDir>
#include <QFile>
#include <QProcess>

using namespace Qt::StringLiterals;

namespace {

// Every gsettings run of these tests, ours and the product's, writes a private keyfile.
class GnomeTakeOverTest : public TestEnvironment
{
protected:
    // The variables must be set before restart(), because the gsettings processes inherit them
    // when they are started.
    void SetUp() override
    {
        TestEnvironment::SetUp();
        qputenv("GSETTINGS_BACKEND", "keyfile");
        qputenv("XDG_CONFIG_HOME", QDir(tempDir()).filePath(u"config"_s).toUtf8());
        qputenv("XDG_CURRENT_DESKTOP", "GNOME");
        restart();
    }
    // The blocker goes first, while the private environment is still in place. PATH belongs to the
    // whole process, so a test that broke the tool would otherwise pass that on to the next one.
    void TearDown() override
    {
        WebsiteBlocker::resetForTests(nullptr);
        repairGsettings();
        TestEnvironment::TearDown();
    }
    // A new run of the program: a fresh blocker over the same settings store.
    void restart()
    {
        WebsiteBlocker::resetForTests(std::make_unique<GnomeProxy>());
        // Starting also repairs what an earlier run left behind, so in the crash and repair tests
        // restart() is itself the step being checked.
        awaitOrFail(blocker().start());
        ASSERT_TRUE(blocker().port());
    }
    static WebsiteBlocker &blocker() { return WebsiteBlocker::instance(); }
    static void block(const QStringList &domains) { awaitOrFail(blocker().setDomains(domains)); }

    // Uses the absolute path and so keeps working while breakGsettings() is in effect. gsettings
    // prints strings in quotes, which are removed here.
    static QString get(const QString &key)
    {
        QProcess tool;
        tool.start(u"/usr/bin/gsettings"_s, {u"get"_s, GnomeProxy::schema, key});
        tool.waitForFinished();
        return GnomeProxy::unquoted(QString::fromUtf8(tool.readAllStandardOutput()));
    }
    // Quoting lets a value with an apostrophe pass as one string. The assertion leaves only this
    // helper; it records the failure, but the calling test goes on.
    static void set(const QString &key, const QString &value)
    {
        QProcess tool;
        tool.start(u"/usr/bin/gsettings"_s, {u"set"_s, GnomeProxy::schema, key, GnomeProxy::quoted(value)});
        tool.waitForFinished();
        ASSERT_EQ(tool.exitCode(), 0) << tool.readAllStandardError().toStdString();
    }
    // The copy of the user's setting; empty when nothing is waiting to be given back.
    static std::optional<QString> saved()
    {
        return SettingsStore::instance().getString(WebsiteBlocker::savedSettingKey);
    }
    // The product finds the tool through PATH: a failing one first in PATH makes every read and
    // write fail (it still lists the schema's keys, so the blocker keeps the setting's owner).
    void breakGsettings(
        const QByteArray &script = "#!/bin/sh\n[ \"$1\" = list-keys ] && exec /usr/bin/gsettings \"$@\"\nexit 1\n")
    {
        const QString bin = QDir(tempDir()).filePath(u"bin"_s);
        QDir().mkpath(bin);
        QFile tool(bin + u"/gsettings"_s);
        ASSERT_TRUE(tool.open(QIODevice::WriteOnly));
        tool.write(script);
        tool.close();
        // Without the execute permission the search through PATH would not run this file.
        tool.setPermissions(QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
        // Built from the original PATH, so calling this twice does not stack the folder.
        qputenv("PATH", (bin + u':' + m_path).toUtf8());
    }
    void repairGsettings() { qputenv("PATH", m_path.toUtf8()); }

    // Read when the fixture is constructed, before a test can change PATH.
    QString m_path = qEnvironmentVariable("PATH");
};

TEST_F(GnomeTakeOverTest, BlocksWithTheScriptAndGivesTheUserSettingBack)
{
    set(u"autoconfig-url"_s, u"http://user.example/it's.pac"_s);
    // The user has a script address but the mode is off. Both must be remembered, since the
    // take-over overwrites both.
    block({u"example.com"_s, u"news.test"_s});
    EXPECT_EQ(get(u"mode"_s), u"auto"_s);
    EXPECT_EQ(get(u"autoconfig-url"_s), blocker().pacUrl());
    EXPECT_TRUE(blocker().pacUrl().endsWith(u"?v=1"_s));
    EXPECT_EQ(saved(), uR"({"mode":"none","url":"http://user.example/it's.pac"})"_s);
    EXPECT_TRUE(blocker().watchRunning());

    // The script the system fetches sends exactly the blocked domains and their subdomains to us.
    const ToolResult script
        = awaitOrFail(runTool(u"curl"_s, {u"-s"_s, u"--noproxy"_s, u"*"_s, get(u"autoconfig-url"_s)}));
    const QString proxy = u"PROXY 127.0.0.1:%1"_s.arg(*blocker().port());
    // A match needs a whole label: notexample.com only ends in the same letters, and test is the
    // parent of a blocked name, so both go direct. Case and a final dot make no difference.
    EXPECT_EQ(evaluatePac(QString::fromUtf8(script.output),
                  {u"example.com"_s, u"www.example.com"_s, u"NEWS.TEST."_s, u"notexample.com"_s, u"example.org"_s,
                      u"test"_s}),
        (QStringList{proxy, proxy, proxy, u"DIRECT"_s, u"DIRECT"_s, u"DIRECT"_s}));

    // A changed list raises the number in the address from 1 to 2, and the setting must follow.
    // The copy is not taken again, or it would hold the blocker's own script.
    block({u"example.com"_s});
    EXPECT_EQ(get(u"autoconfig-url"_s), blocker().pacUrl());
    EXPECT_TRUE(blocker().pacUrl().endsWith(u"?v=2"_s));

    // An empty list is the give-back: mode and address return, then the copy, the held setting and
    // the watch are gone.
    block({});
    EXPECT_EQ(get(u"mode"_s), u"none"_s);
    EXPECT_EQ(get(u"autoconfig-url"_s), u"http://user.example/it's.pac"_s);
    EXPECT_FALSE(saved());
    EXPECT_FALSE(blocker().heldSetting());
    EXPECT_FALSE(blocker().watchRunning());
}

TEST_F(GnomeTakeOverTest, RefusesAManualProxyAndAnotherScript)
{
    for (const auto &[mode, url] : {std::pair{u"manual"_s, QString()}, {u"auto"_s, u"http://corp.example/p.pac"_s}}) {
        set(u"mode"_s, mode);
        set(u"autoconfig-url"_s, url);
        // Each case needs a fresh blocker, and its start must leave a proxy setup that is not its
        // own untouched.
        restart();
        block({u"example.com"_s});
        EXPECT_EQ(blocker().unavailableReason(),
            u"This computer already uses a proxy setup script, so Stellwick can\u2019t block websites here."_s);
        EXPECT_EQ(get(u"mode"_s), mode);
        EXPECT_FALSE(saved());
        // The refused list is remembered: sending it again does nothing.
        block({u"example.com"_s});
        EXPECT_EQ(get(u"mode"_s), mode);
    }
}

TEST_F(GnomeTakeOverTest, WatchPutsTheScriptBack)
{
    // Afterwards only the mode is changed from outside, while the address still names the
    // blocker's script. One check of the watch must switch it on again.
    block({u"example.com"_s});
    set(u"mode"_s, u"none"_s);
    awaitOrFail(blocker().runWatchCheckForTests());
    EXPECT_EQ(get(u"mode"_s), u"auto"_s);
    EXPECT_EQ(get(u"autoconfig-url"_s), blocker().pacUrl());
}

TEST_F(GnomeTakeOverTest, RestartAfterACrashRestoresTheSavedCopy)
{
    set(u"autoconfig-url"_s, u"http://user.example/a.pac"_s);
    block({u"example.com"_s});
    // Waiting for a later write makes sure the saved copy has landed before the store is reset.
    awaitOrFail(SettingsStore::instance().setString(u"unrelated"_s, u"x"_s));
    SettingsStore::resetForTests();

    // No empty list was sent before this, so the script is still on, as after a crash.
    restart();
    EXPECT_EQ(get(u"mode"_s), u"none"_s);
    EXPECT_EQ(get(u"autoconfig-url"_s), u"http://user.example/a.pac"_s);
    EXPECT_FALSE(saved());
}

TEST_F(GnomeTakeOverTest, RepairWithoutACopyTurnsTheScriptOff)
{
    set(u"mode"_s, u"auto"_s);
    set(u"autoconfig-url"_s, u"http://127.0.0.1:47622/stellwick.pac?v=4"_s);
    // This run never wrote that address and there is no copy. The start has to know the script by
    // its address, and with nothing to restore it clears the setting.
    restart();
    EXPECT_EQ(get(u"mode"_s), u"none"_s);
    EXPECT_EQ(get(u"autoconfig-url"_s), QString());
}

TEST_F(GnomeTakeOverTest, RepairKeepsTheCopyWhenTheSettingCannotBeRead)
{
    block({u"example.com"_s});
    const std::optional<QString> copy = saved();
    ASSERT_TRUE(copy);
    breakGsettings();
    // The start cannot read the setting, so it cannot tell whether a give-back is needed. The copy
    // is the only record of the user's values and must stay for the next start.
    restart();
    EXPECT_EQ(saved(), copy);
    repairGsettings();
    restart();
    EXPECT_EQ(get(u"mode"_s), u"none"_s);
    EXPECT_FALSE(saved());
}

TEST_F(GnomeTakeOverTest, FailedGiveBackKeepsTheSettingAndRetries)
{
    set(u"autoconfig-url"_s, u"http://user.example/b.pac"_s);
    block({u"example.com"_s});
    breakGsettings();
    // The write fails, so the give-back stays pending, with the setting held in memory and its
    // copy in the store.
    block({});
    EXPECT_TRUE(blocker().giveBackPending());
    EXPECT_TRUE(blocker().heldSetting());
    EXPECT_TRUE(saved());
    EXPECT_TRUE(logged(u"[WebsiteBlocker] give-back: the setting was not restored"_s));

    // The watch retries the give-back only, and never puts the script back.
    repairGsettings();
    set(u"mode"_s, u"none"_s);
    breakGsettings();
    // This check meets the broken tool again, so the give-back remains pending; the mode set by
    // the user must still be none afterwards.
    awaitOrFail(blocker().runWatchCheckForTests());
    repairGsettings();
    EXPECT_EQ(get(u"mode"_s), u"none"_s);
    // With a working tool the retry succeeds, and with nothing left to do the watch stops.
    awaitOrFail(blocker().runWatchCheckForTests());
    EXPECT_EQ(get(u"autoconfig-url"_s), u"http://user.example/b.pac"_s);
    EXPECT_FALSE(blocker().giveBackPending());
    EXPECT_FALSE(saved());
    EXPECT_FALSE(blocker().watchRunning());
}

TEST_F(GnomeTakeOverTest, NewListAfterAFailedGiveBackBlocksWithTheKeptSetting)
{
    set(u"autoconfig-url"_s, u"http://user.example/c.pac"_s);
    block({u"example.com"_s});
    breakGsettings();
    block({});
    repairGsettings();
    // The setting currently holds the blocker's own script, so the new take-over has to go on with
    // the kept user setting and not read a new one. The next give-back proves it by returning
    // c.pac.
    block({u"other.test"_s});
    EXPECT_FALSE(blocker().giveBackPending());
    EXPECT_EQ(get(u"autoconfig-url"_s), blocker().pacUrl());
    block({});
    EXPECT_EQ(get(u"autoconfig-url"_s), u"http://user.example/c.pac"_s);
}

TEST_F(GnomeTakeOverTest, LeftoverScriptIsNeverHeldAsTheUserSetting)
{
    set(u"autoconfig-url"_s, u"http://user.example/d.pac"_s);
    block({u"example.com"_s});
    // The give-back never happened and the repair could not read the setting.
    breakGsettings();
    restart();
    repairGsettings();
    // Confirms the starting point: the failed repair left the script on.
    ASSERT_EQ(get(u"mode"_s), u"auto"_s);

    block({u"example.com"_s});
    // What was found in the system was the blocker's own address; the held value must come from
    // the saved copy.
    EXPECT_EQ(json::readString(*blocker().heldSetting(), "url"), u"http://user.example/d.pac"_s);
    block({});
    EXPECT_EQ(get(u"mode"_s), u"none"_s);
    EXPECT_EQ(get(u"autoconfig-url"_s), u"http://user.example/d.pac"_s);
}

TEST_F(GnomeTakeOverTest, QuitGivesTheSettingBack)
{
    block({u"example.com"_s});
    // Nothing runs the event loop between this signal and the checks, so the give-back has to
    // finish before the emit returns.
    Q_EMIT AppLifecycle::instance().aboutToQuit();
    EXPECT_EQ(get(u"mode"_s), u"none"_s);
    EXPECT_FALSE(saved());
}

// The variable can name several desktops separated by colons, and one that follows the setting is
// enough, as in ubuntu:GNOME. An empty value does not count.
TEST(GnomeDesktopCheck, OnlyDesktopsThatFollowTheGnomeSetting)
{
    const std::pair<const char *, bool> cases[] = {{"GNOME", true}, {"ubuntu:GNOME", true}, {"Unity", true},
        {"X-Cinnamon", true}, {"Pantheon", true}, {"Budgie:GNOME", true}, {"KDE", false}, {"XFCE", false}, {"", false}};
    for (const auto &[desktop, follows] : cases)
        EXPECT_EQ(GnomeProxy::followsGnomeSetting(QString::fromLatin1(desktop)), follows) << desktop;
}

TEST_F(GnomeTakeOverTest, TheToolIsAskedForTheSchemaOnlyWhenTheBlockerStarts)
{
    // A tool without the schema, which notes each run.
    const QString runs = QDir(tempDir()).filePath(u"runs"_s);
    breakGsettings("#!/bin/sh\necho \"$@\" >> '" + runs.toUtf8() + "'\nexit 1\n");
    // Makes the platform choice the Linux one on whatever system the tests run.
    PlatformCaps::forceFormForTests(DesktopOs::linux);
    std::unique_ptr<SystemProxy> proxy = SystemProxy::forPlatform();
    EXPECT_TRUE(proxy);
    EXPECT_FALSE(QFile::exists(runs)); // made on the start-up path: no process

    WebsiteBlocker::resetForTests(std::move(proxy));
    // A QCoro task runs at once up to its first suspension, so this line covers the part that
    // executes inside the caller.
    QCoro::Task<void> starting = blocker().start();
    EXPECT_FALSE(QFile::exists(runs)); // nor in the call that start-up makes before the window
    awaitOrFail(std::move(starting));
    QFile ran(runs);
    ASSERT_TRUE(ran.open(QIODevice::ReadOnly));
    // The whole file is compared: one run, which asks for the schema's keys. As that fails, the
    // later block() is refused without another try at the setting.
    EXPECT_EQ(ran.readAll(), "list-keys org.gnome.system.proxy\n");
    block({u"example.com"_s});
    EXPECT_EQ(blocker().unavailableReason(), u"This computer's proxy setting can't be changed by Stellwick."_s);
}

TEST_F(GnomeTakeOverTest, OtherDesktopsHaveNoProxyAccess)
{
    PlatformCaps::forceFormForTests(DesktopOs::linux);
    EXPECT_TRUE(SystemProxy::forPlatform());
    qputenv("XDG_CURRENT_DESKTOP", "KDE");
    EXPECT_FALSE(SystemProxy::forPlatform());

    // The blocker must also start without a proxy object; it then refuses the list and leaves the
    // setting alone.
    WebsiteBlocker::resetForTests(SystemProxy::forPlatform());
    awaitOrFail(blocker().start());
    block({u"example.com"_s});
    EXPECT_EQ(blocker().unavailableReason(), u"This computer's proxy setting can't be changed by Stellwick."_s);
    EXPECT_EQ(get(u"mode"_s), u"none"_s);
}

} // namespace
