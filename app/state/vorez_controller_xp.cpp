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
    const std::optional<QString> account = signedInAccount();
    const PendingXp::ReadHandle read = m_pendingXp.readStarted();
    auto fetching = api().getXpWallet();
    const std::optional<Json> reply = co_await fetching;
    if (!self)
        co_return std::nullopt;
    // A read begun before the held wallet's lacks what changed since (a reward, a purchase): its
    // figures would be held anyway, but its history would drop those lines.
    const bool older = m_xpWallet && read->mark < m_xpWalletReadMark;
    if (reply && signedInAccount() == account && !older) {
        auto applying = applyXpWallet(*reply, read);
        co_await applying;
        if (!self)
            co_return std::nullopt;
        notifyListeners();
    }
    co_return std::optional<XpWallet>(m_xpWallet);
}

QCoro::Task<XpSpendStatus> VorezController::spendXp(QString itemId)
{
    const QPointer<VorezController> self(this);
    const std::optional<QString> account = signedInAccount();
    const PendingXp::ReadHandle read = m_pendingXp.readStarted();
    auto spending = api().spendXp(ApiService::newClientEventId(), itemId);
    const XpSpendResult result = co_await spending;
    if (!self)
        co_return result.status;
    if (result.wallet && result.wallet->is_object() && m_user && signedInAccount() == account) {
        // Reads begun before this answer may lack the purchase: it is held against them.
        if (result.status == XpSpendStatus::ok)
            m_pendingXp.addAnswered(priceOf(itemId, *result.wallet), PendingXp::Figure::spent);
        auto applying = applyXpWallet(*result.wallet, read);
        co_await applying;
    }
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
    const std::optional<QString> account = signedInAccount();
    const PendingXp::ReadHandle read = m_pendingXp.readStarted();
    auto claiming = api().claimAdXp(ApiService::newClientEventId());
    const std::optional<Json> reply = co_await claiming;
    if (!self || !reply)
        co_return std::nullopt;
    const int granted = record::readTruncatedInt(*reply, "xpGranted").value_or(0);
    const Json *wallet = json::member(*reply, "wallet");
    if (wallet && wallet->is_object() && m_user && signedInAccount() == account) {
        // Reads begun before this answer may lack the reward: it is held against them.
        if (granted > 0)
            m_pendingXp.addAnswered(granted);
        auto applying = applyXpWallet(*wallet, read);
        co_await applying;
        if (!self)
            co_return std::nullopt;
    }
    notifyListeners();
    co_return granted;
}

QCoro::Task<std::optional<int>> VorezController::claimDoubleXpBonus()
{
    const QPointer<VorezController> self(this);
    const std::optional<QString> account = signedInAccount();
    auto claiming = api().claimDoubleXp();
    const std::optional<int> granted = co_await claiming;
    // Totals reset by a sign-out in the meantime belong to nobody's grant.
    if (self && granted && *granted > 0 && signedInAccount() == account) {
        m_stats.totalXp = saturating::add(m_stats.totalXp, *granted);
        // Reads begun before this answer may lack the bonus: it is held against them.
        m_pendingXp.addAnswered(*granted);
        auto storing = storage().saveStats(m_stats);
        co_await storing;
        if (self)
            notifyListeners();
    }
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

QCoro::Task<void> VorezController::applyXpWallet(Json wallet, PendingXp::ReadHandle read)
{
    const QPointer<VorezController> self(this);
    m_xpWallet = XpWallet::fromJson(wallet);
    m_xpWalletReadMark = read->mark;
    const int lifetime = m_xpWallet->lifetime;
    // Taken with the wallet, before any wait: the balance shown never mixes a new wallet with the
    // old figures, and a change counted during the waits stays on top.
    const PendingXp::Figures held = settledXp(read, {lifetime, m_xpWallet->spent});
    const bool totalMoved = held.earned != m_stats.totalXp;
    m_stats.totalXp = held.earned;
    if (m_user) {
        m_user->totalXp = lifetime;
        m_user->xpSpent = held.spent;
        auto storing = storage().saveUserProfile(m_user->toJson());
        co_await storing;
        if (!self)
            co_return;
    }
    if (totalMoved) {
        auto storing = storage().saveStats(m_stats);
        co_await storing;
    }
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
