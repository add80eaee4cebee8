#include "models/record_json.h"
#include "models/saturating.h"
#include "services/api_service.h"
#include "services/storage_service.h"
#include "services/sync_queue_service.h"
#include "state/guarded_task.h"
#include "state/vorez_controller.h"

#include <algorithm>
#include <limits>
#include <QPointer>

namespace {

const QString bonusRound = QStringLiteral("bonus_round");

// What an item bought cost, from the catalogue of the wallet that came with the purchase.
int priceOf(const QString &itemId, const Json &wallet)
{
    const std::optional<XpItem> item = XpWallet::fromJson(wallet).item(itemId);
    return item ? std::max(0, item->price) : 0;
}

// Detached from the replay's end; the wallet it gives is read from the state.
QCoro::Task<void> readWalletAfterReplay(QPointer<VorezController> controller)
{
    if (!controller)
        co_return;
    auto refreshing = controller->refreshXpWallet();
    co_await refreshing;
}

} // namespace

void VorezController::followQueueReplays()
{
    SyncQueueService &queue = SyncQueueService::instance();
    connect(&queue, &SyncQueueService::xpLogReplayed, this, [this](int xp) { m_pendingXp.addAnswered(xp); });
    connect(&queue, &SyncQueueService::replayed, this, [this] {
        guarded(readWalletAfterReplay(QPointer<VorezController>(this)), QStringLiteral("[VorezController] "));
    });
}

QCoro::Task<std::optional<XpWallet>> VorezController::refreshXpWallet()
{
    if (!m_user)
        co_return std::nullopt;
    const QPointer<VorezController> self(this);
    WalletAnswer answer{.read = m_pendingXp.readStarted(), .account = signedInAccount()};
    auto fetching = api().getXpWallet();
    answer.wallet = co_await fetching;
    if (!self)
        co_return std::nullopt;
    auto applying = applyWalletAnswer(std::move(answer));
    const bool moved = co_await applying;
    if (!self)
        co_return std::nullopt;
    if (moved)
        notifyListeners();
    co_return std::optional<XpWallet>(m_xpWallet);
}

QCoro::Task<XpSpendStatus> VorezController::spendXp(QString itemId)
{
    const QPointer<VorezController> self(this);
    const std::optional<XpItem> shown = m_xpWallet ? m_xpWallet->item(itemId) : std::nullopt;
    const int shownPrice = shown ? std::max(0, shown->price) : 0;
    WalletAnswer answer{.read = m_pendingXp.readStarted(),
        .account = signedInAccount(),
        .change = m_pendingXp.expect(shownPrice, PendingXp::Figure::spent),
        .figure = PendingXp::Figure::spent};
    auto spending = api().spendXp(ApiService::newClientEventId(), itemId);
    const XpSpendResult result = co_await spending;
    if (!self)
        co_return result.status;
    answer.wallet = result.wallet;
    if (result.status == XpSpendStatus::ok) {
        // What it cost: the price in the catalogue that came with it, else in the one shown.
        const bool withWallet = result.wallet && result.wallet->is_object();
        answer.delta = withWallet ? priceOf(itemId, *result.wallet) : shownPrice;
    }
    auto applying = applyWalletAnswer(std::move(answer));
    co_await applying;
    const bool owned = result.status == XpSpendStatus::ok || result.status == XpSpendStatus::alreadyOwned;
    if (self && owned && itemId == bonusRound) {
        auto unlocking = storage().setBonusChallengeUnlocked(true);
        co_await unlocking;
    }
    if (self)
        notifyListeners();
    co_return result.status;
}

QCoro::Task<std::optional<int>> VorezController::claimVideoXp()
{
    const QPointer<VorezController> self(this);
    // What the button offered, until the back end says what it granted.
    const int offered = m_xpWallet && m_xpWallet->adXpLeftToday > 0 ? std::max(0, m_xpWallet->adXp) : 0;
    WalletAnswer answer{.read = m_pendingXp.readStarted(),
        .account = signedInAccount(),
        .change = m_pendingXp.expect(offered, PendingXp::Figure::earned)};
    auto claiming = api().claimAdXp(ApiService::newClientEventId());
    const std::optional<Json> reply = co_await claiming;
    if (!self)
        co_return std::nullopt;
    const int granted = reply ? record::readTruncatedInt(*reply, "xpGranted").value_or(0) : 0;
    if (const Json *wallet = reply ? json::member(*reply, "wallet") : nullptr)
        answer.wallet = *wallet;
    answer.delta = std::max(0, granted);
    auto applying = applyWalletAnswer(std::move(answer));
    co_await applying;
    if (!self || !reply)
        co_return std::nullopt;
    notifyListeners();
    co_return granted;
}

QCoro::Task<std::optional<int>> VorezController::claimDoubleXpBonus()
{
    const QPointer<VorezController> self(this);
    // The bonus brings no wallet, and its size is the back end's to tell.
    WalletAnswer answer{.read = m_pendingXp.readStarted(),
        .account = signedInAccount(),
        .change = m_pendingXp.expect(0, PendingXp::Figure::earned)};
    auto claiming = api().claimDoubleXp();
    const std::optional<int> granted = co_await claiming;
    if (!self)
        co_return granted;
    answer.delta = granted ? std::max(0, *granted) : 0;
    auto applying = applyWalletAnswer(std::move(answer));
    const bool moved = co_await applying;
    if (self && moved)
        notifyListeners();
    co_return granted;
}

std::optional<int> VorezController::xpBalance() const
{
    if (!m_xpWallet)
        return std::nullopt;
    // Every wallet applied sets the local figures to its lifetime and spent XP with what the back
    // end had not answered yet, so they run ahead of (or behind) the wallet by exactly what the
    // device counted beyond it; the next wallet replaces it.
    const int spent = m_user ? m_user->xpSpent : m_xpWallet->spent;
    const qint64 balance
        = qint64(m_xpWallet->balance) + m_stats.totalXp - m_xpWallet->lifetime - (qint64(spent) - m_xpWallet->spent);
    return int(std::clamp<qint64>(balance, std::min(0, m_xpWallet->balance), std::numeric_limits<int>::max()));
}

std::optional<std::pair<bool, QString>> VorezController::xpItemStatus(const XpItem &item) const
{
    if (item.id == bonusRound) {
        if (!storage().isDailyChallengeDone())
            return std::pair{false, QStringLiteral("After daily challenge")};
        if (storage().isBonusChallengeUnlocked())
            return std::pair{true, QStringLiteral("Unlocked today")};
        return std::nullopt;
    }
    if (item.id == u"emergency_pass")
        return std::pair{false, QStringLiteral("Use it from the blocked-app screen")};
    return std::pair{false, QStringLiteral("Update the app to use this")};
}

PendingXp::Figures VorezController::settledXp(const PendingXp::ReadHandle &read, PendingXp::Figures server)
{
    const PendingXp::Figures local{m_stats.totalXp, m_user ? m_user->xpSpent : server.spent};
    return m_pendingXp.settle(read, server, local, SyncQueueService::instance().queuedXp());
}

QCoro::Task<bool> VorezController::applyWalletAnswer(WalletAnswer answer)
{
    const QPointer<VorezController> self(this);
    // Figures reset by a sign-out or another sign-in meanwhile belong to nobody's request.
    if (signedInAccount() != answer.account) {
        if (answer.change)
            m_pendingXp.drop(*answer.change);
        co_return false;
    }
    const int totalBefore = m_stats.totalXp;
    bool userMoved = false;
    if (answer.change && answer.delta == 0) {
        m_pendingXp.drop(*answer.change);
    } else if (answer.change) {
        m_pendingXp.count(*answer.change, answer.delta);
        if (answer.figure == PendingXp::Figure::earned) {
            m_stats.totalXp = saturating::add(m_stats.totalXp, answer.delta);
        } else if (m_user) {
            m_user->xpSpent = saturating::add(m_user->xpSpent, answer.delta);
            userMoved = true;
        }
    }
    // A read begun before the shown wallet's lacks what changed since: its figures would be held
    // anyway, but its history would drop those lines.
    const bool older = m_xpWallet && answer.read->mark < m_xpWalletReadMark;
    const bool applied = answer.wallet && answer.wallet->is_object() && m_user && !older;
    if (applied) {
        applyXpWallet(*answer.wallet, answer.read);
        userMoved = true;
    }
    const bool totalMoved = m_stats.totalXp != totalBefore;
    if (userMoved) {
        auto storing = storage().saveUserProfile(m_user->toJson());
        co_await storing;
        if (!self)
            co_return false;
    }
    if (totalMoved) {
        auto storing = storage().saveStats(m_stats);
        co_await storing;
    }
    co_return applied || totalMoved || userMoved;
}

void VorezController::applyXpWallet(const Json &wallet, const PendingXp::ReadHandle &read)
{
    // Taken with the wallet, before any wait: the balance shown never mixes a new wallet with the old
    // figures, and a change counted during the waits stays on top.
    m_xpWallet = XpWallet::fromJson(wallet);
    m_xpWalletReadMark = read->mark;
    const PendingXp::Figures held = settledXp(read, {m_xpWallet->lifetime, m_xpWallet->spent});
    m_stats.totalXp = held.earned;
    m_user->totalXp = m_xpWallet->lifetime;
    m_user->xpSpent = held.spent;
}

QCoro::Task<void> VorezController::reconcileXp(int localXp, std::optional<int> serverXp)
{
    if (!serverXp || *serverXp >= localXp)
        co_return;
    const int withheld = saturating::sub(localXp, *serverXp);
    m_stats.totalXp = std::max(0, saturating::sub(m_stats.totalXp, withheld));
    auto storing = storage().saveStats(m_stats);
    co_await storing;
}
