/*
 * Checks the proxy take-over on macOS, where each network service has its own script address and
 * switch. The product runs a fake networksetup that keeps the services and a log of its calls in a
 * JSON file; the tests edit that file to set a scene and read it to see the result. As on other
 * systems, the blocker must save the user's values first, write its own, and restore them on an
 * empty list or at the next start. Failures are injected through the tool's path or the file.
 */
#include "platform/desktop/mac_proxy.h"
#include "platform/desktop/website_blocker.h"
#include "platform/platform_caps.h"
#include "storage/settings_store.h"
#include "websites_support.h"

#include <QDir>
#include <QFile>

using namespace Qt::StringLiterals;

namespace {

// Wi-Fi starts with this address but with its script switched off, so giving back means restoring
// both facts.
const QString userPac = u"http://user.example/p.pac"_s;
const QString setupScriptText
    = u"This computer already uses a proxy setup script, so Stellwick can\u2019t block websites here."_s;

// The product runs our fake networksetup, which keeps the services' settings in a file.
class MacTakeOverTest : public TestEnvironment
{
protected:
    // Three services cover the different cases: an address that is switched off, no address at
    // all, and a disabled service. The state path must be in the environment before restart(),
    // since the tool inherits it.
    void SetUp() override
    {
        TestEnvironment::SetUp();
        m_statePath = QDir(tempDir()).filePath(u"networksetup.json"_s);
        qputenv("FAKE_NETWORKSETUP_STATE", m_statePath.toUtf8());
        writeState(Json{{"services",
            Json::array({Json{{"name", "Wi-Fi"}, {"url", json::str(userPac)}, {"auto", false}},
                Json{{"name", "Ethernet"}, {"url", ""}, {"auto", false}},
                Json{{"name", "Bluetooth PAN"}, {"disabled", true}}})}});
        restart();
    }
    void TearDown() override
    {
        WebsiteBlocker::resetForTests(nullptr);
        qunsetenv("FAKE_NETWORKSETUP_STATE");
        TestEnvironment::TearDown();
    }
    // A test can pass another path, such as a missing file, to see the blocker without a usable
    // tool. The port must be there even then.
    void restart(const QString &tool = QStringLiteral(TEST_SOURCE_DIR "/tools/fake_networksetup.py"))
    {
        WebsiteBlocker::resetForTests(std::make_unique<MacProxy>(tool));
        awaitOrFail(blocker().start());
        ASSERT_TRUE(blocker().port());
    }
    static WebsiteBlocker &blocker() { return WebsiteBlocker::instance(); }
    static void block(const QStringList &domains) { awaitOrFail(blocker().setDomains(domains)); }
    static std::optional<QString> saved()
    {
        return SettingsStore::instance().getString(WebsiteBlocker::savedSettingKey);
    }

    // Reads the file anew on each call, because the fake changes it from its own process.
    Json state() const
    {
        QFile file(m_statePath);
        EXPECT_TRUE(file.open(QIODevice::ReadOnly));
        return json::parse(file.readAll()).value_or(Json());
    }
    // Replaces the whole file. A key left out of the new value, such as the call log or the list
    // of failing commands, is gone afterwards.
    void writeState(const Json &state) const
    {
        QFile file(m_statePath);
        ASSERT_TRUE(file.open(QIODevice::WriteOnly | QIODevice::Truncate));
        file.write(QByteArray::fromStdString(state.dump()));
    }
    // One service's value as the fake holds it.
    Json service(const char *name, const char *key) const
    {
        // Held here: a range over a member of a temporary would read freed memory.
        const Json services = state().value("services", Json::array());
        for (const Json &entry : services) {
            if (entry["name"] == name)
                return entry.value(key, Json());
        }
        // A missing service gives null, as a missing key does. Null equals neither a string nor a
        // boolean, so a comparison with one fails instead of passing by chance.
        return Json();
    }
    // Changes one value and writes the rest back as it was, including the calls recorded so far.
    // Names must be unique, since the value is moved into the matching entry.
    void setService(const char *name, const char *key, Json value) const
    {
        Json current = state();
        for (Json &entry : current["services"]) {
            if (entry["name"] == name)
                entry[key] = std::move(value);
        }
        writeState(current);
    }
    // The calls the fake received, each as its arguments joined by blanks.
    QStringList calls() const
    {
        QStringList joined;
        for (const Json &call : state().value("calls", Json::array())) {
            QStringList arguments;
            for (const Json &argument : call)
                arguments.append(json::asString(argument).value_or(QString()));
            joined.append(arguments.join(u' '));
        }
        return joined;
    }

    QString m_statePath;
};

TEST_F(MacTakeOverTest, BlocksEveryServiceAndGivesTheSettingBack)
{
    block({u"example.com"_s});
    for (const char *name : {"Wi-Fi", "Ethernet"}) {
        EXPECT_EQ(service(name, "url"), json::str(blocker().pacUrl())) << name;
        EXPECT_EQ(service(name, "auto"), true) << name;
    }
    // The copy lists the enabled services in the tool's order, each with its address and switch.
    // Ethernet's empty address is kept as well: it tells the give-back that there is nothing to
    // write there.
    EXPECT_EQ(saved(),
        uR"({"services":[{"name":"Wi-Fi","url":"http://user.example/p.pac","enabled":false},)"
        uR"({"name":"Ethernet","url":"","enabled":false}],"manual":false})"_s);
    EXPECT_FALSE(calls().join(u'\n').contains(u"Bluetooth PAN"_s)) << "a disabled service is left alone";

    block({u"example.com"_s, u"news.test"_s});
    EXPECT_TRUE(blocker().pacUrl().endsWith(u"?v=2"_s));
    EXPECT_EQ(service("Ethernet", "url"), json::str(blocker().pacUrl()));

    block({});
    // Wi-Fi gets its address back and is then switched off. Ethernet had no address, so it is only
    // switched off, which makes three calls and not four.
    EXPECT_EQ(calls().mid(calls().size() - 3),
        (QStringList{u"-setautoproxyurl Wi-Fi "_s + userPac, u"-setautoproxystate Wi-Fi off"_s,
            u"-setautoproxystate Ethernet off"_s}));
    EXPECT_EQ(service("Wi-Fi", "url"), json::str(userPac));
    EXPECT_EQ(service("Wi-Fi", "auto"), false);
    EXPECT_EQ(service("Ethernet", "auto"), false);
    EXPECT_FALSE(saved());
}

TEST_F(MacTakeOverTest, RefusesASecureWebProxyOrAnotherScript)
{
    const std::vector<std::tuple<const char *, const char *, Json>> cases{
        {"Ethernet", "secure", true}, {"Wi-Fi", "auto", true}};
    for (const auto &[name, key, value] : cases) {
        setService(name, key, value);
        // A fresh blocker for each case, so that the refusal of the first does not decide the
        // second.
        restart();
        block({u"example.com"_s});
        EXPECT_EQ(blocker().unavailableReason(), setupScriptText) << key;
        // The log still holds the calls from SetUp and from the previous case, so this says that
        // no setting was written at any point up to here.
        EXPECT_FALSE(calls().join(u'\n').contains(u"-set"_s)) << key;
        EXPECT_FALSE(saved());
        // Clears the conflict, so that the next case is refused for its own reason alone.
        setService(name, key, false);
    }
}

TEST_F(MacTakeOverTest, ToolFailuresAreReportedAndEveryServiceIsTried)
{
    // The blocker still starts without the tool; the failure shows when a list is set and the
    // setting has to be read.
    restart(QDir(tempDir()).filePath(u"no-such-networksetup"_s));
    block({u"example.com"_s});
    EXPECT_EQ(blocker().unavailableReason(), u"Stellwick couldn't read this computer's proxy setting."_s);

    Json failing = state();
    // The fake fails the commands named here and carries out the others, so addresses can be
    // written but no script can be switched on or off.
    failing["failing"] = Json::array({"-setautoproxystate"});
    writeState(failing);
    restart();
    block({u"example.com"_s});
    EXPECT_EQ(blocker().unavailableReason(), u"Stellwick couldn't change this computer's proxy setting."_s);
    EXPECT_TRUE(calls().contains(u"-setautoproxystate Ethernet on"_s)) << "a failure does not stop the others";
    // The address went through before the failure: it is put back, and the copy stays for the
    // next start because switching the script back failed too.
    EXPECT_EQ(service("Wi-Fi", "url"), json::str(userPac));
    EXPECT_TRUE(saved());

    // Only disabled services: there is nothing to read.
    writeState(Json{{"services", Json::array({Json{{"name", "Wi-Fi"}, {"disabled", true}}})}});
    // The state just written has no failing commands, so the tool itself works; the same reading
    // error now comes from having no enabled service.
    restart();
    block({u"other.test"_s});
    EXPECT_EQ(blocker().unavailableReason(), u"Stellwick couldn't read this computer's proxy setting."_s);
}

TEST_F(MacTakeOverTest, RestartAfterACrashRestoresTheSavedCopyOrTurnsTheScriptOff)
{
    block({u"example.com"_s});
    awaitOrFail(SettingsStore::instance().setString(u"unrelated"_s, u"x"_s)); // earlier writes have landed
    SettingsStore::resetForTests();
    // The script was never given back, so this start finds the saved copy and restores from it,
    // for both enabled services.
    restart();
    EXPECT_EQ(service("Wi-Fi", "url"), json::str(userPac));
    EXPECT_EQ(service("Wi-Fi", "auto"), false);
    EXPECT_EQ(service("Ethernet", "auto"), false);
    EXPECT_FALSE(saved());

    // No copy: every service's script is turned off.
    setService("Ethernet", "url", json::str(u"http://127.0.0.1:47622/stellwick.pac?v=4"_s));
    // The restore above removed the copy. This address carries a number that this run never wrote,
    // so the start has to recognise it without help from the store.
    setService("Ethernet", "auto", true);
    restart();
    EXPECT_EQ(service("Ethernet", "auto"), false);
    EXPECT_EQ(service("Wi-Fi", "auto"), false);
}

TEST(MacProxyPlatform, MacDesktopsUseNetworksetup)
{
    // Lets the choice of proxy class be tested on a system that is not a Mac; nothing is run, only
    // the type is checked.
    PlatformCaps::forceFormForTests(DesktopOs::macos);
    const std::unique_ptr<SystemProxy> proxy = SystemProxy::forPlatform();
    EXPECT_TRUE(dynamic_cast<MacProxy *>(proxy.get()));
    // The forced platform is shared state, and this test has no fixture to undo it.
    PlatformCaps::forceFormForTests(PlatformCaps::hostOs());

    EXPECT_EQ(MacProxy::field(u"URL: (null)\nEnabled: Yes\n"_s, u"Enabled"_s), u"Yes"_s);
    // The name must match from the start of a line. A plain search would stop at the end of
    // "Authenticated Proxy Enabled" and return 0 instead of No.
    EXPECT_EQ(MacProxy::field(u"Authenticated Proxy Enabled: 0\nEnabled: No"_s, u"Enabled"_s), u"No"_s);
    // A field that does not occur gives no value, which differs from a field that is present but
    // empty.
    EXPECT_FALSE(MacProxy::field(u"Server: x"_s, u"Enabled"_s));
}

} // namespace
