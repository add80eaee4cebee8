/*
 * Sends links from the application's side of the method channel to the plug-in on the host's side,
 * with the browser replaced by a function that records the URL and returns a chosen answer. A test
 * can thus tell a link that was refused, where nothing is recorded, from one the browser failed to
 * open. UrlLauncher::launch takes the normal way in, while call() sends raw arguments that a QUrl
 * parameter could not express.
 */
#include "await.h"
#include "channels/method_channel.h"
#include "channels/plugin_registrar.h"
#include "channels/url_launcher.h"
#include "channels/url_launcher_plugin.h"
#include "codec_printing.h"
#include "test_environment.h"

using namespace Qt::StringLiterals;

namespace {

class UrlLauncherTest : public TestEnvironment
{
protected:
    void SetUp() override
    {
        TestEnvironment::SetUp();
        BinaryMessenger::resetForTests();
        registrar = std::make_unique<PluginRegistrar>(BinaryMessenger::host());
        // The function reads browserAnswers at each call, so a test may change it after the
        // set-up.
        registrar->addPlugin(std::make_unique<UrlLauncherPlugin>(registrar->messenger(), [this](const QUrl &url) {
            opened.append(url);
            return browserAnswers;
        }));
    }
    void TearDown() override
    {
        // The plug-in's function captures this fixture, so the plug-in goes before the fixture's
        // members do.
        registrar.reset();
        BinaryMessenger::resetForTests();
        TestEnvironment::TearDown();
    }

    MethodResult call(const QString &method, const EncodableValue &arguments)
    {
        const MethodChannel channel(UrlLauncherPlugin::channelName, BinaryMessenger::app());
        return awaitOrFail(channel.invokeMethod(method, arguments));
    }

    std::unique_ptr<PluginRegistrar> registrar;
    QList<QUrl> opened;
    bool browserAnswers = true;
};

TEST_F(UrlLauncherTest, HandsWebAndMailLinksToTheBrowser)
{
    const QStringList links{
        u"https://example.com/path?q=a%20b#top"_s,
        u"http://localhost:8080/"_s,
        u"mailto:help@example.com?subject=Hi"_s,
        u"HTTPS://EXAMPLE.COM/"_s,
        u"https://bücher.example/ä"_s,
    };
    for (const QString &link : links) {
        opened.clear();
        EXPECT_TRUE(awaitOrFail(UrlLauncher::launch(QUrl(link)))) << link.toStdString();
        ASSERT_EQ(opened.size(), 1) << link.toStdString();
        // QUrl lower-cases scheme and host while parsing, so the upper-case link compares equal in
        // its normal form.
        EXPECT_EQ(opened[0], QUrl(link)) << link.toStdString();
    }
}

TEST_F(UrlLauncherTest, RefusesOtherSchemesWithoutOpening)
{
    // The last two have no scheme at all: a bare host name and an empty URL are refused like the
    // foreign schemes.
    const QStringList links{
        u"file:///etc/passwd"_s,
        u"javascript:alert(1)"_s,
        u"ftp://example.com/"_s,
        u"smb://server/share"_s,
        u"example.com"_s,
        QString(),
    };
    for (const QString &link : links)
        EXPECT_FALSE(awaitOrFail(UrlLauncher::launch(QUrl(link)))) << link.toStdString();
    EXPECT_TRUE(opened.isEmpty());
}

TEST_F(UrlLauncherTest, ReportsWhenTheBrowserCannotOpen)
{
    browserAnswers = false;
    EXPECT_FALSE(awaitOrFail(UrlLauncher::launch(QUrl(u"https://example.com"_s))));
    // The one recorded URL shows that false came from the browser's answer and not from a refusal.
    EXPECT_EQ(opened.size(), 1);
}

TEST_F(UrlLauncherTest, ChannelReadsItsArgumentsTotally)
{
    EXPECT_EQ(call(u"launch"_s, EncodableMap{{u"url", u"https://example.com"}}), MethodResult::success(true));
    // Bad arguments are an ordinary "not opened", never an error: a number as url, no url, a bare
    // string instead of a map, and a URL that is invalid for the space in its host. Only the first
    // call reaches the browser, hence the count of 1.
    EXPECT_EQ(call(u"launch"_s, EncodableMap{{u"url", 5}}), MethodResult::success(false));
    EXPECT_EQ(call(u"launch"_s, EncodableMap{}), MethodResult::success(false));
    EXPECT_EQ(call(u"launch"_s, u"https://example.com"_s), MethodResult::success(false));
    EXPECT_EQ(call(u"launch"_s, EncodableMap{{u"url", u"https://exa mple.com/<"}}), MethodResult::success(false));
    EXPECT_TRUE(call(u"canLaunch"_s, {}).isNotImplemented());
    EXPECT_EQ(opened.size(), 1);
}

TEST_F(UrlLauncherTest, WithoutThePlugInNothingOpens)
{
    // With nobody left to answer the channel, launch() must still finish, with false and a log
    // line.
    registrar.reset();
    EXPECT_FALSE(awaitOrFail(UrlLauncher::launch(QUrl(u"https://example.com"_s))));
    EXPECT_TRUE(opened.isEmpty());
    EXPECT_TRUE(logged(u"UrlLauncher: no plug-in answers plugins.stellwick/url_launcher"_s));
}

} // namespace
