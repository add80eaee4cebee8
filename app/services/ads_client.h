#pragma once

#include <functional>
#include <QCoro/QCoroTask>
#include <QString>

// What the ads consent says about privacy options.
enum class AdsPrivacyStatus { required, notRequired, unknown };

struct AdReward
{
    int amount = 0;
    QString type;
};

// The operations the ad service needs of an ads client. Showing an ad reports through the
// dismissed or failed-to-show callback; disposing of it frees it, so the client holds it no more.
class AdsClient
{
public:
    virtual ~AdsClient() = default;

    virtual bool hasInterstitial() const = 0;
    virtual void showInterstitial(std::function<void()> onDismissed, std::function<void()> onFailedToShow) = 0;
    virtual void disposeInterstitial() = 0;

    virtual bool hasRewarded() const = 0;
    // onEarned runs before the ad closes.
    virtual void showRewarded(
        std::function<void()> onDismissed, std::function<void()> onFailedToShow, std::function<void(AdReward)> onEarned)
        = 0;
    virtual void disposeRewarded() = 0;

    virtual QCoro::Task<AdsPrivacyStatus> privacyStatus() = 0;
    // Completes when the form has closed, with or without an error.
    virtual QCoro::Task<void> showPrivacyOptionsForm() = 0;
};

// The phone form's client: it loads no ad and knows no consent status.
class IdleAdsClient final : public AdsClient
{
public:
    bool hasInterstitial() const override { return false; }
    void showInterstitial(std::function<void()>, std::function<void()> onFailedToShow) override { onFailedToShow(); }
    void disposeInterstitial() override { }
    bool hasRewarded() const override { return false; }
    void showRewarded(
        std::function<void()>, std::function<void()> onFailedToShow, std::function<void(AdReward)>) override
    {
        onFailedToShow();
    }
    void disposeRewarded() override { }
    QCoro::Task<AdsPrivacyStatus> privacyStatus() override { co_return AdsPrivacyStatus::unknown; }
    QCoro::Task<void> showPrivacyOptionsForm() override { co_return; }
};
