/*
 * Checks how AdService paces full-screen ads, plays rewarded videos and answers about privacy
 * options, with a FakeAdsClient standing in for the ad network. The service is a singleton, so
 * SetUp hands it a fresh fake and TearDown takes it away again. Tests steer the fake through its
 * fields and read its counters back through the client pointer. Gaps and time limits pass by
 * advancing the test clock, so nothing here waits in real time.
 */
#include "await.h"
#include "fake_ads_client.h"
#include "services/ad_service.h"
#include "test_environment.h"

using namespace Qt::StringLiterals;

namespace {

class AdServiceTest : public TestEnvironment
{
protected:
    void SetUp() override
    {
        TestEnvironment::SetUp();
        auto fake = std::make_unique<FakeAdsClient>();
        // Ownership moves to the service on the next line, so the pointer is taken first. It must
        // not be used once the service has been given another client.
        client = fake.get();
        AdService::resetForTests(std::move(fake));
    }
    void TearDown() override
    {
        AdService::resetForTests(nullptr);
        TestEnvironment::TearDown();
    }
    // Finishes a game; true when an interstitial showed. The continuation must run once.
    bool finishGame()
    {
        // The fake's counter runs through the whole test, so only its change tells whether this
        // game showed an ad.
        const int before = client->interstitialsShown;
        int done = 0;
        AdService::instance().onGameFinished([&] { ++done; });
        // Checked right after the call, so the continuation has to run before onGameFinished
        // returns.
        EXPECT_EQ(done, 1);
        return client->interstitialsShown > before;
    }

    FakeAdsClient *client = nullptr;
};

TEST_F(AdServiceTest, InterstitialsFromTheThirdGameWithAGapOf180Seconds)
{
    awaitOrFail(AdService::instance().initialize());
    // Seconds since the previous game, then whether an ad shows and the count after it.
    const struct
    {
        // The third game ends 20 s in and shows the first ad, which sets the count to 0. The games
        // after it end 10, 20, 30, 130 and 179.999 s later: the count passes 3 but the gap holds
        // the ad back. One more millisecond makes 180 s and the next ad shows.
        qint64 afterMs;
        bool shows;
        int count;
    } games[] = {{0, false, 1}, {10'000, false, 2}, {10'000, true, 0}, {10'000, false, 1}, {10'000, false, 2},
        {10'000, false, 3}, {100'000, false, 4}, {49'999, false, 5}, {1, true, 0}};
    int index = 0;
    for (const auto &game : games) {
        clock->advance(game.afterMs);
        EXPECT_EQ(finishGame(), game.shows) << index;
        EXPECT_EQ(AdService::instance().gamesSinceAd(), game.count) << index;
        ++index;
    }
}

TEST_F(AdServiceTest, UninitialisedOrWithoutAClientNothingShows)
{
    // Four games are enough to pass the third-game rule, so only the missing initialisation can
    // hold the ad back.
    for (int game = 0; game < 4; ++game)
        EXPECT_FALSE(finishGame());
    int done = 0;
    AdService::instance().showInterstitialIfEligible([&] { ++done; });
    EXPECT_EQ(done, 1);
    EXPECT_EQ(client->interstitialsShown, 0);

    // Initialised, the first eligible call shows one without looking at the count.
    awaitOrFail(AdService::instance().initialize());
    AdService::instance().showInterstitialIfEligible([&] { ++done; });
    EXPECT_EQ(client->interstitialsShown, 1);
    EXPECT_EQ(done, 2);

    AdService::resetForTests(nullptr);
    awaitOrFail(AdService::instance().initialize());
    for (int game = 0; game < 4; ++game) {
        int finished = 0;
        AdService::instance().onGameFinished([&] { ++finished; });
        EXPECT_EQ(finished, 1);
    }
    EXPECT_EQ(awaitOrFail(AdService::instance().watchRewardedAd()), std::nullopt);
    int notReady = 0;
    // Without a client only the middle callback may run, once and before the call returns; the
    // other two fail the test if reached.
    AdService::instance().showRewardedAd([] { FAIL(); }, [&] { ++notReady; }, [](AdReward) { FAIL(); });
    EXPECT_EQ(notReady, 1);
    // The exception is caught inside the coroutine and turned into a bool, so the test awaits a
    // plain value.
    const auto fails = []() -> QCoro::Task<bool> {
        try {
            auto asking = AdService::instance().isPrivacyOptionsRequired();
            co_await std::move(asking);
        } catch (const std::runtime_error &) {
            co_return true;
        }
        co_return false;
    };
    EXPECT_TRUE(awaitOrFail(fails()));
}

TEST_F(AdServiceTest, RewardedVideos)
{
    // The three outcomes are true for an earned reward, false for a video closed early and nullopt
    // when none could be shown.
    EXPECT_EQ(awaitOrFail(AdService::instance().watchRewardedAd()), true);
    client->rewarded = FakeAdsClient::Rewarded::closeEarly;
    EXPECT_EQ(awaitOrFail(AdService::instance().watchRewardedAd()), false);
    client->rewarded = FakeAdsClient::Rewarded::failToShow;
    EXPECT_EQ(awaitOrFail(AdService::instance().watchRewardedAd()), std::nullopt);

    // A video that never answers ends at the time limit; a second request meanwhile is ignored.
    client->rewarded = FakeAdsClient::Rewarded::hold;
    // The outer optional tells whether the wait has ended, the inner one is the answer, for which
    // empty is a valid value too.
    std::optional<std::optional<bool>> first;
    // The closure needs a name that outlives the task, because the coroutine still reaches its
    // captures through it after suspending.
    auto watching = [&]() -> QCoro::Task<void> {
        auto watch = AdService::instance().watchRewardedAd();
        first = co_await std::move(watch);
    };
    auto running = watching();
    // Three videos were asked for above, the failed one included, and this is the fourth; it is
    // requested before anything awaits the task.
    EXPECT_EQ(client->rewardedShown, 4);
    int callbacks = 0;
    AdService::instance().showRewardedAd([&] { ++callbacks; }, [&] { ++callbacks; }, [&](AdReward) { ++callbacks; });
    EXPECT_EQ(client->rewardedShown, 4);
    EXPECT_EQ(callbacks, 0);
    clock->advance(AdService::rewardedTimeLimitMs - 1);
    EXPECT_FALSE(first.has_value());
    clock->advance(1);
    awaitOrFail(std::move(running));
    // Running out of time counts as a video without a reward, not as one that was unavailable.
    EXPECT_EQ(first, std::optional<std::optional<bool>>(false));
    // The late close changes nothing.
    client->heldDismiss();
    EXPECT_EQ(first, std::optional<std::optional<bool>>(false));
}

TEST_F(AdServiceTest, PrivacyOptions)
{
    const std::pair<AdsPrivacyStatus, bool> answers[] = {
        {AdsPrivacyStatus::required, true}, {AdsPrivacyStatus::notRequired, false}, {AdsPrivacyStatus::unknown, false}};
    for (const auto &[status, required] : answers) {
        client->privacy = status;
        EXPECT_EQ(awaitOrFail(AdService::instance().isPrivacyOptionsRequired()), required);
    }
    // Asking for the status leaves the service uninitialised; showing the form initialises it.
    EXPECT_FALSE(AdService::instance().initialized());
    awaitOrFail(AdService::instance().showPrivacyOptions());
    EXPECT_EQ(client->formsShown, 1);
    EXPECT_TRUE(AdService::instance().initialized());
}

} // namespace
