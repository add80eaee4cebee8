/*
 * Decides when ads may be shown and passes the showing to an AdsClient, which exists only where
 * the platform has ads. Interstitials depend on a count of finished games, a minimum gap in time
 * and initialize() having run; when none is shown, the caller's onDone still runs so the app can
 * go on. Rewarded ads are limited to one at a time by a flag, and watchRewardedAd() turns their
 * callbacks into a single awaitable result.
 */
#include "services/ad_service.h"

#include "clock.h"
#include "clock_timer.h"
#include "debug_log.h"
#include "platform/platform_caps.h"
#include "signal_wait.h"
#include "value_notifier.h"

#include <stdexcept>

namespace {

std::unique_ptr<AdService> &adServiceSlot()
{
    static std::unique_ptr<AdService> service;
    return service;
}

} // namespace

AdService &AdService::instance()
{
    std::unique_ptr<AdService> &slot = adServiceSlot();
    if (!slot) {
        std::unique_ptr<AdsClient> client;
        if (PlatformCaps::hasAds())
            client = std::make_unique<IdleAdsClient>();
        slot.reset(new AdService(std::move(client)));
    }
    return *slot;
}

// Destroys the service in use, so a reference taken earlier from instance() must not be used
// afterwards.
void AdService::resetForTests(std::unique_ptr<AdsClient> client)
{
    adServiceSlot().reset(new AdService(std::move(client)));
}

AdService::AdService(std::unique_ptr<AdsClient> client)
    : m_client(std::move(client))
{ }

QCoro::Task<void> AdService::initialize()
{
    m_initialized = true;
    co_return;
}

bool AdService::gapElapsed() const
{
    // With no interstitial shown yet there is nothing to wait for, so the gap counts as over.
    return !m_lastInterstitialAt || m_lastInterstitialAt->msecsTo(Clock::now()) >= interstitialGapMs;
}

void AdService::onGameFinished(std::function<void()> onDone)
{
    ++m_gamesSinceAd;
    // The first two games after an ad pass straight through and the third may show one. The count
    // is reset only when an ad is shown, so if none is ready the fourth game tries again.
    if (m_gamesSinceAd > 2 && gapElapsed()) {
        showInterstitialIfEligible(std::move(onDone));
        return;
    }
    onDone();
}

void AdService::showInterstitialIfEligible(std::function<void()> onDone)
{
    if (m_initialized && gapElapsed() && m_client && m_client->hasInterstitial()) {
        m_gamesSinceAd = 0;
        m_lastInterstitialAt = Clock::now();
        showInterstitialAd(std::move(onDone));
        return;
    }
    onDone();
}

void AdService::showInterstitialAd(std::function<void()> onDone)
{
    if (!m_client || !m_client->hasInterstitial()) {
        onDone();
        return;
    }
    // Handed over for both callbacks of the client, so it must be copyable. The used ad is
    // disposed of before the caller continues.
    auto finish = [client = m_client.get(), onDone = std::move(onDone)] {
        client->disposeInterstitial();
        onDone();
    };
    m_client->showInterstitial(finish, finish);
}

void AdService::showRewardedAd(
    std::function<void()> onDismissed, std::function<void()> onNotReady, std::function<void(AdReward)> onReward)
{
    // An ignored request runs none of its callbacks; a watchRewardedAd() made then ends through
    // its time limit.
    if (m_rewardedShowing) {
        debugLog(QStringLiteral("[AdService] A rewarded ad is already showing; request ignored"));
        return;
    }
    if (!m_client || !m_client->hasRewarded()) {
        debugLog(QStringLiteral("[AdService] No rewarded ad is ready yet"));
        onNotReady();
        return;
    }
    m_rewardedShowing = true;
    const auto closed = [this](const std::function<void()> &then) {
        // Cleared before the callback runs, so that the callback may ask for another ad.
        m_rewardedShowing = false;
        m_client->disposeRewarded();
        then();
    };
    m_client->showRewarded([closed, onDismissed] { closed(onDismissed); }, [closed, onNotReady] { closed(onNotReady); },
        [onReward](AdReward reward) {
            debugLog(QStringLiteral("[AdService] User earned reward: ") + QString::number(reward.amount) + u' '
                + reward.type);
            onReward(reward);
        });
}

// Gives true when the reward came before the ad closed, false when it closed without one or the
// time ran out, and nothing when no ad was ready.
QCoro::Task<std::optional<bool>> AdService::watchRewardedAd()
{
    struct Watch
    {
        bool done = false;
        bool earned = false;
        std::optional<bool> result;
        ValueNotifierBase settled;
    };
    // Shared with the ad's callbacks, which may still come after the time limit has ended this
    // coroutine.
    auto watch = std::make_shared<Watch>();
    const auto settle = [watch](std::optional<bool> result) {
        // The first outcome wins; later ones are dropped.
        if (watch->done)
            return;
        watch->done = true;
        watch->result = result;
        Q_EMIT watch->settled.changed();
    };
    showRewardedAd([watch, settle] { settle(watch->earned); }, [settle] { settle(std::nullopt); },
        [watch](AdReward) { watch->earned = true; });
    // With no ad ready the outcome is set during the call above, and its signal has already gone
    // by; waiting for it now would miss it.
    if (watch->done)
        co_return watch->result;
    ClockTimer limit;
    limit.setSingleShot(true);
    QObject::connect(&limit, &ClockTimer::timeout, &watch->settled, [settle] { settle(false); });
    limit.start(rewardedTimeLimitMs);
    SignalWait settling(&watch->settled, &ValueNotifierBase::changed);
    co_await settling;
    co_return watch->result;
}

QCoro::Task<bool> AdService::isPrivacyOptionsRequired()
{
    // In a coroutine the caller meets this exception when awaiting the task.
    if (!m_client)
        throw std::runtime_error("No ads client on this platform");
    auto asking = m_client->privacyStatus();
    const AdsPrivacyStatus status = co_await std::move(asking);
    co_return status == AdsPrivacyStatus::required;
}

// The form comes before the start, and without a client only the start remains.
QCoro::Task<void> AdService::showPrivacyOptions()
{
    if (m_client) {
        auto showing = m_client->showPrivacyOptionsForm();
        co_await std::move(showing);
    }
    if (!m_initialized) {
        auto starting = initialize();
        co_await std::move(starting);
    }
}
