// Brain-training results, the history restore and campaign progress of the state object.
#include "state/vorez_controller.h"

#include "clock.h"
#include "debug_log.h"
#include "models/brain_training_log.h"
#include "models/saturating.h"
#include "services/api_service.h"
#include "services/shared_flight.h"
#include "services/storage_service.h"

#include <algorithm>
#include <exception>
#include <QPointer>

namespace {

QString calibrationOf(bool adjustLevel, bool calibrate)
{
    // Without calibrate the answer is "none" whatever adjustLevel says; with it, adjustLevel
    // chooses between "full" and "profile".
    if (!calibrate)
        return QStringLiteral("none");
    return adjustLevel ? QStringLiteral("full") : QStringLiteral("profile");
}

// Some log is a daily challenge played today (local time).
bool holdsDailyChallengeOfToday(const QList<Json> &logs)
{
    const PreciseDateTime midnight = PreciseDateTime::fromDateTime(Clock::now().date().startOfDay());
    return std::any_of(logs.cbegin(), logs.cend(), [&midnight](const Json &log) {
        // An absent flag compares unequal to true, so such a log does not count.
        if (json::readOptBool(log, "isDailyChallenge") != true)
            return false;
        const std::optional<QString> createdAt = json::readOptString(log, "createdAt");
        const std::optional<PreciseDateTime> when = createdAt ? PreciseDateTime::parseIso(*createdAt) : std::nullopt;
        // A missing or unreadable time does not count either. For a local midnight of 00:00, a log
        // from 23:50 the evening before fails and one from exactly 00:00 passes.
        return when && *when >= midnight;
    });
}

} // namespace

QCoro::Task<int> VorezController::recordCognitiveGameResult(
    CognitiveGameResult result, bool adjustLevel, bool calibrate)
{
    // Books the result locally first, then sends it to the back end and settles the difference.
    // The returned worth starts as the XP played and can only drop: 30 earned with 20 granted
    // gives 20, 30 with 50 granted stays 30, and no answer also leaves 30.
    const QPointer<VorezController> alive(this);
    const int xp = result.xpEarned;
    int worth = xp;
    // The games do not wait: the new level must be in place before the first wait.
    if (calibrate) {
        m_lastLevelChange.insert(result.gameType, m_cognitiveEngine.record(result, adjustLevel));
        // A running history restore replaces the engine's records in rebuild; the copy kept here
        // is appended there, so a game finished meanwhile is not lost.
        if (m_resultsDuringRestore)
            m_resultsDuringRestore->append(CognitiveEngine::Record{adjustLevel, result});
    }
    m_stats.totalChallengesSolved = saturating::add(m_stats.totalChallengesSolved, 1);
    m_stats.totalXp = saturating::add(m_stats.totalXp, xp);
    // Opened before the first wait, together with the new total, so an account read that is
    // applied during the storing already finds this XP pending.
    const PendingXp::Ticket pending = m_pendingXp.add(xp);
    if (m_activeSession) {
        m_activeSession->challengesSolved = saturating::add(m_activeSession->challengesSolved, 1);
        auto storingSession = storage().saveActiveSession(*m_activeSession);
        co_await storingSession;
        if (!alive)
            co_return worth;
    }
    auto storingStats = storage().saveStats(m_stats);
    co_await storingStats;
    // The engine changed only if calibrate was set, so otherwise there is nothing new to store.
    if (calibrate && alive) {
        auto storingEngine = persistCognitiveState();
        co_await storingEngine;
    }
    if (!alive)
        co_return worth;
    // The totals show the new XP at once; the back end's answer may take up to its time limit.
    notifyListeners();

    try {
        BrainTrainingLog log{.difficulty = result.difficultyLevel,
            .gameType = memberName(result.gameType),
            .insight = result.insight,
            .isDailyChallenge = false,
            .metrics = result.metrics,
            .accuracy = result.accuracy,
            .reactionTimeMs = result.meanReactionTimeMs,
            .score = result.score,
            .xpEarned = xp,
            .calibration = calibrationOf(adjustLevel, calibrate)};
        auto logging = api().logBrainTrainingForXp(std::move(log));
        // An empty value means the back end gave no answer, unlike a grant of 0, which is an
        // answer and makes the worth 0.
        const std::optional<int> granted = co_await logging;
        if (!alive)
            co_return worth;
        // Unanswered, the log now waits in the offline queue, which counts its XP from here on.
        m_pendingXp.answer(pending);
        auto reconciling = reconcileXp(xp, granted);
        co_await reconciling;
        if (!alive)
            co_return worth;
        if (granted) {
            worth = std::min(xp, *granted);
            // Runs only for an answered log, because it re-reads the account's figures and those
            // must already include this XP.
            auto logged = onStreakActivityLogged();
            co_await logged;
            if (!alive)
                co_return worth;
        }
    } catch (const std::exception &error) {
        // A standard exception from the back-end part is only logged: the result stays booked
        // locally and the worth keeps its value so far.
        debugLog(QStringLiteral("Error logging cognitive game to backend: ") + QString::fromUtf8(error.what()));
    }
    m_pendingXp.answer(pending);
    notifyListeners();
    co_return worth;
}

QCoro::Task<void> VorezController::recordQuizResult(int xp)
{
    const QPointer<VorezController> alive(this);
    // Purely local booking: nothing is sent to the back end and no m_pendingXp ticket is opened.
    m_stats.totalChallengesSolved = saturating::add(m_stats.totalChallengesSolved, 1);
    m_stats.totalXp = saturating::add(m_stats.totalXp, xp);
    if (m_activeSession) {
        m_activeSession->challengesSolved = saturating::add(m_activeSession->challengesSolved, 1);
        auto storingSession = storage().saveActiveSession(*m_activeSession);
        co_await storingSession;
        if (!alive)
            co_return;
    }
    auto storingStats = storage().saveStats(m_stats);
    co_await storingStats;
    if (alive)
        notifyListeners();
}

QCoro::Task<bool> VorezController::logDailyChallenge(BrainTrainingLog log)
{
    const QPointer<VorezController> alive(this);
    // Holds the XP as pending while the log is on its way; m_stats.totalXp is not raised here. A
    // log without XP opens a ticket of 0.
    const PendingXp::Ticket pending = m_pendingXp.add(log.xpEarned.value_or(0));
    auto posting = api().logBrainTraining(std::move(log));
    const bool logged = co_await posting;
    if (!alive)
        co_return logged;
    m_pendingXp.answer(pending);
    // The day counts towards the streak only if the log was accepted.
    if (logged) {
        auto streak = onStreakActivityLogged();
        co_await streak;
    }
    co_return logged;
}

QCoro::Task<void> VorezController::onStreakActivityLogged()
{
    const QPointer<VorezController> alive(this);
    const QDateTime now = Clock::now();
    // The day's first logged activity; the engine's history already holds the result just played.
    const bool firstToday = !m_stats.activeDayKeys.contains(ProgressStats::dayKey(now));
    m_stats.recordActiveDay(now);
    auto storing = storage().saveStats(m_stats);
    co_await storing;
    if (!alive)
        co_return;
    // The back end has counted the logged XP by now: its figures replace what the device added. The
    // streak re-read applies the account's record and reads the wallet itself.
    if (firstToday) {
        auto refreshing = refreshStreakFromServer();
        co_await refreshing;
    } else {
        auto rereading = refreshXpWallet();
        co_await rereading;
    }
}

QCoro::Task<void> VorezController::restoreCognitiveHistoryIfEmpty()
{
    // Callers that arrive while a restore is running join its flight, so the history is fetched
    // and replayed once.
    std::shared_ptr<SharedFlight> flight = m_historyRestore;
    if (!flight) {
        flight = SharedFlight::start([this]() { return restoreCognitiveHistory(); });
        // The restore can end before its first wait, for instance when nobody is signed in. Such a
        // flight is not kept, and a later call starts a new one.
        if (!flight->isDone()) {
            m_historyRestore = flight;
            // A plain pointer serves here because it is only compared, never followed; capturing
            // the shared pointer in the flight's own connection would keep the flight alive.
            const SharedFlight *started = flight.get();
            // A device reset may have dropped this restore and begun another one meanwhile.
            connect(flight.get(), &SharedFlight::finished, this, [this, started] {
                if (m_historyRestore.get() == started)
                    m_historyRestore.reset();
            });
        }
    }
    auto waiting = SharedFlight::wait(flight);
    co_await waiting;
}

QCoro::Task<bool> VorezController::restoreCognitiveHistory()
{
    // Only an empty local history is filled, and only once per sign-in; records already on the
    // device take precedence over the server's.
    if (m_historyRestored || !m_user || !m_cognitiveEngine.history().isEmpty())
        co_return false;
    const QPointer<VorezController> alive(this);
    // Compared after the fetch, so one account's history cannot land in another's engine.
    const QString userId = m_user->id;
    const PreciseDateTime startedAt = PreciseDateTime::now();
    // From here on recordCognitiveGameResult also collects new results in this list, until the
    // reset at the end.
    m_resultsDuringRestore.emplace();
    try {
        auto fetching = api().getBrainHistory();
        const std::optional<QList<Json>> logs = co_await fetching;
        if (!alive)
            co_return false;
        // Unreachable: not counted, so a later call tries again. Another account now: its own
        // restore is due, not this one.
        if (logs && m_user && m_user->id == userId) {
            // Set even if the server has no logs, so an account without history is not asked again
            // until the next device reset.
            m_historyRestored = true;
            QList<CognitiveEngine::Record> replay = CognitiveEngine::replayFromServerLogs(*logs, startedAt);
            if (!replay.isEmpty()) {
                // Order matters: the server's older records first, then the games played during
                // the fetch. Three server records and one new game make a replay of four.
                replay.append(*m_resultsDuringRestore);
                m_cognitiveEngine.rebuild(replay);
                auto storing = persistCognitiveState();
                co_await storing;
                if (!alive)
                    co_return false;
            }
            // A challenge already logged today, perhaps on another device, must not be offered
            // again here.
            if (!storage().isDailyChallengeDone() && holdsDailyChallengeOfToday(*logs)) {
                auto marking = storage().markDailyChallengeDone();
                co_await marking;
                if (!alive)
                    co_return false;
            }
            notifyListeners();
        }
    } catch (const std::exception &error) {
        if (!alive)
            co_return false;
        debugLog(QStringLiteral("Brain history restore failed: ") + QString::fromUtf8(error.what()));
    }
    // Ends the collecting; while the list is absent, results go to the engine alone.
    m_resultsDuringRestore.reset();
    co_return m_historyRestored;
}

QCoro::Task<void> VorezController::persistCognitiveState()
{
    QList<Json> history;
    for (const Json &entry : m_cognitiveEngine.historyToJson())
        history.append(entry);
    // History and levels go out in one call, so the stored pair comes from the same state of the
    // engine.
    auto storing = storage().saveCognitiveState(history, m_cognitiveEngine.levelsToJson());
    co_await storing;
}

int VorezController::levelFor(CognitiveGameType game) const
{
    return m_cognitiveEngine.levelFor(game);
}

LevelProgress VorezController::levelProgress(CognitiveGameType game) const
{
    // A game without stored progress reads as empty progress, so callers need no missing case.
    return m_levelProgressByGame.value(game, LevelProgress::empty());
}

bool VorezController::canPlayLevel(CognitiveGameType game, int level) const
{
    return levelProgress(game).canPlay(level);
}

QCoro::Task<void> VorezController::saveLevelResult(
    CognitiveGameType game, int level, int stars, std::optional<qint64> timeMs)
{
    const std::optional<LevelProgress> progress = levelProgress(game).withResult(level, stars, timeMs);
    // No value means the result changes nothing to keep: neither storage nor listeners are
    // touched.
    if (!progress)
        co_return;
    // The level map renders again at once; storing follows.
    m_levelProgressByGame.insert(game, *progress);
    notifyListeners();
    Json byGame = Json::object();
    // The whole map is written each time, one entry per game under its member name, since storage
    // takes the progress of all games as one object.
    for (auto it = m_levelProgressByGame.cbegin(); it != m_levelProgressByGame.cend(); ++it)
        byGame[json::str(memberName(it.key()))] = it.value().toJson();
    auto storing = storage().saveLevelProgress(byGame);
    co_await storing;
}

bool VorezController::isDailyChallengeDone() const
{
    return storage().isDailyChallengeDone();
}

QCoro::Task<void> VorezController::markDailyChallengeDone()
{
    const QPointer<VorezController> alive(this);
    auto marking = storage().markDailyChallengeDone();
    co_await marking;
    // Listeners read this flag back from storage through isDailyChallengeDone, so they are told
    // only after it was written.
    if (alive)
        notifyListeners();
}

bool VorezController::isBonusChallengeUnlocked() const
{
    return storage().isBonusChallengeUnlocked();
}

QCoro::Task<void> VorezController::setBonusChallengeUnlocked(bool unlocked)
{
    const QPointer<VorezController> alive(this);
    // Stored before the notification for the same reason: isBonusChallengeUnlocked asks storage,
    // not a field.
    auto marking = storage().setBonusChallengeUnlocked(unlocked);
    co_await marking;
    if (alive)
        notifyListeners();
}
