/*
 * Checks the wording of the browser block notice and how it follows its two sources. The published
 * session supplies the sites and decides whether the notice shows at all. The website blocker's
 * reason turns the message from blocked to still open. The notice takes both by itself: the tests
 * publish or ask for a block, then read the widget without a refresh call.
 */
#include "limits_fixture.h"
#include "screenshots.h"
#include "widgets/blocking/browser_block_notice.h"

using namespace Qt::StringLiterals;

namespace {

using BrowserBlockNoticeTest = LimitsFixture;

TEST(BrowserBlockNoticeText, NamesTwoSitesAtMostAndAgreesWithTheirNumber)
{
    const std::optional<QString> works;
    const std::optional<QString> broken = u"Ports 47620 to 47624 are in use."_s;
    // Each case holds the sites, the blocker's reason and the expected text. Without sites the
    // text is empty even when there is a reason. A third site is folded into "and more", and the
    // verb agrees with the number.
    const QList<std::tuple<QStringList, std::optional<QString>, QString>> cases{
        {{}, works, QString()},
        {{}, broken, QString()},
        {{u"youtube.com"_s}, works, u"youtube.com is blocked in your browser too."_s},
        {{u"a.com"_s, u"b.com"_s}, works, u"a.com and b.com are blocked in your browser too."_s},
        {{u"a.com"_s, u"b.com"_s, u"c.com"_s}, works, u"a.com, b.com and more are blocked in your browser too."_s},
        {{u"youtube.com"_s}, broken, u"youtube.com still opens in your browser: Ports 47620 to 47624 are in use."_s},
        {{u"a.com"_s, u"b.com"_s, u"c.com"_s}, broken,
            u"a.com, b.com and more still open in your browser: Ports 47620 to 47624 are in use."_s},
    };
    for (const auto &[sites, unavailable, text] : cases)
        EXPECT_EQ(BrowserBlockNotice::textFor(sites, unavailable), text) << sites.join(u',').toStdString();
}

TEST_F(BrowserBlockNoticeTest, FollowsTheBridgeAndTheBlocker)
{
    open({limitsProgram(u"YouTube"_s, u"youtube.exe"_s)});
    auto *notice = new BrowserBlockNotice(navigator->routes().first()->content());
    EXPECT_TRUE(notice->isHidden());

    // The session ends 3,600,000 ms, one hour, after the test clock's present time.
    ExtensionBridge::instance().publishSession(true, clock->nowMs() + 3'600'000, {u"youtube.com"_s}, false);
    EXPECT_EQ(notice->text(), u"youtube.com is blocked in your browser too."_s);
    EXPECT_FALSE(notice->isHidden());
    EXPECT_FALSE(notice->warns());

    // Without proxy access, asking to block a site sets the blocker's reason.
    awaitOrFail(WebsiteBlocker::instance().setDomains({u"youtube.com"_s}));
    const std::optional<QString> reason = WebsiteBlocker::instance().unavailableReason();
    ASSERT_TRUE(reason);
    EXPECT_EQ(notice->text(), u"youtube.com still opens in your browser: "_s + *reason);
    EXPECT_TRUE(notice->warns());

    // Nothing here clears the blocker's reason, so this shows that a session's end hides even a
    // warning.
    ExtensionBridge::instance().publishSession(false, 0, {}, false);
    EXPECT_TRUE(notice->isHidden());
}

TEST_F(BrowserBlockNoticeTest, ReadsOnItsTintInBothThemes)
{
    open({limitsProgram(u"YouTube"_s, u"youtube.exe"_s)});
    auto *page = navigator->routes().first()->content();
    auto *notice = new BrowserBlockNotice(page);
    ExtensionBridge::instance().publishSession(true, clock->nowMs() + 3'600'000, {u"youtube.com"_s}, false);
    // The plain state has to come first: asking for the block sets a reason that the loop does not
    // clear.
    for (const bool warns : {false, true}) {
        if (warns)
            awaitOrFail(WebsiteBlocker::instance().setDomains({u"youtube.com"_s}));
        ASSERT_EQ(notice->warns(), warns);
        for (const bool dark : {false, true}) {
            AppColors::setDark(dark);
            settle();
            // The two messages differ in length, so the height is worked out again for the fixed
            // width.
            notice->resize(360, notice->heightForWidth(360));
            saveScreenshot(*notice,
                u"browser_block_notice_"_s + (warns ? u"warns_"_s : u"blocks_"_s) + (dark ? u"dark"_s : u"light"_s));
        }
    }
}

TEST_F(BrowserBlockNoticeTest, IsEmptyInThePhoneForm)
{
    usePhoneForm();
    open({});
    auto *notice = new BrowserBlockNotice(navigator->routes().first()->content());
    EXPECT_TRUE(notice->text().isEmpty());
    EXPECT_TRUE(notice->isHidden());
}

} // namespace
