/*
 * Answers ad calls at once, through the callbacks it is given, and counts what was shown. A test
 * picks the outcome in `rewarded` before the ad is asked for, because the switch reads it inside
 * the call. Except for a held ad, the callbacks have already run when the show call returns.
 */
#pragma once

#include "services/ads_client.h"

#include <functional>
#include <QList>

// An ads client that always holds a loaded ad and lets the test drive what it reports.
class FakeAdsClient final : public AdsClient
{
public:
    enum class Rewarded { earnAndClose, closeEarly, failToShow, hold };

    Rewarded rewarded = Rewarded::earnAndClose;
    AdsPrivacyStatus privacy = AdsPrivacyStatus::unknown;
    int interstitialsShown = 0;
    int rewardedShown = 0;
    int formsShown = 0;
    // The callbacks of a held rewarded ad.
    std::function<void()> heldDismiss;
    std::function<void(AdReward)> heldEarn;

    bool hasInterstitial() const override { return true; }
    void showInterstitial(std::function<void()> onDismissed, std::function<void()>) override
    {
        ++interstitialsShown;
        onDismissed();
    }
    void disposeInterstitial() override { }
    bool hasRewarded() const override { return true; }
    void showRewarded(std::function<void()> onDismissed, std::function<void()> onFailedToShow,
        std::function<void(AdReward)> onEarned) override
    {
        ++rewardedShown;
        switch (rewarded) {
        case Rewarded::earnAndClose:
            // The reward is reported before the dismissal, so a caller that settles its result on
            // closing already knows about the earned amount.
            onEarned({10, QStringLiteral("xp")});
            onDismissed();
            break;
        case Rewarded::closeEarly:
            onDismissed();
            break;
        case Rewarded::failToShow:
            onFailedToShow();
            break;
        case Rewarded::hold:
            // Nothing is reported yet: the test calls the two stored callbacks when it wants the
            // ad to end. Holding a second ad replaces them.
            heldDismiss = std::move(onDismissed);
            heldEarn = std::move(onEarned);
            break;
        }
    }
    void disposeRewarded() override { }
    QCoro::Task<AdsPrivacyStatus> privacyStatus() override { co_return privacy; }
    QCoro::Task<void> showPrivacyOptionsForm() override
    {
        ++formsShown;
        co_return;
    }
};
