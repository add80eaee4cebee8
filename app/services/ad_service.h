#pragma once

#include "services/ads_client.h"

#include <functional>
#include <memory>
#include <optional>
#include <QCoro/QCoroTask>
#include <QDateTime>

// The one way the app deals with ads: interstitials between brain games, rewarded videos traded
// for a reward, and the consent's privacy options. Callers hand it continuations and go on when
// it calls them. The desktop has no ads client: nothing is ever shown, a rewarded request is not
// ready at once and the privacy query fails.
class AdService final
{
public:
    static constexpr qint64 interstitialGapMs = 180'000;
    static constexpr int rewardedTimeLimitMs = 300'000;

    static AdService &instance();
    // Test hook: a fresh service over this client (none: the desktop's).
    static void resetForTests(std::unique_ptr<AdsClient> client);

    // Marks the service initialised, once.
    QCoro::Task<void> initialize();
    bool initialized() const { return m_initialized; }
    int gamesSinceAd() const { return m_gamesSinceAd; }

    // onDone runs exactly once, at once when no ad is shown.
    void onGameFinished(std::function<void()> onDone);
    void showInterstitialIfEligible(std::function<void()> onDone);
    void showInterstitialAd(std::function<void()> onDone);
    // Ignored (no callback) while a rewarded ad shows.
    void showRewardedAd(
        std::function<void()> onDismissed, std::function<void()> onNotReady, std::function<void(AdReward)> onReward);
    // True: the reward was earned; false: closed early or no answer in time; none: no video.
    QCoro::Task<std::optional<bool>> watchRewardedAd();

    // Fails without an ads client.
    QCoro::Task<bool> isPrivacyOptionsRequired();
    QCoro::Task<void> showPrivacyOptions();

private:
    explicit AdService(std::unique_ptr<AdsClient> client);

    bool gapElapsed() const;

    std::unique_ptr<AdsClient> m_client;
    bool m_initialized = false;
    bool m_rewardedShowing = false;
    int m_gamesSinceAd = 0;
    std::optional<QDateTime> m_lastInterstitialAt;
};
