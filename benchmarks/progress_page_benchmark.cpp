// Cost of one notification of the state object to the desktop Games and progress page showing
// Progress, over 10,000 history records and 2,000 brain-training results: once with the page's
// key unchanged, once after a new result (the page's data built again). Beside it the baseline,
// sorting a copy of the 10,000 records. Prints the median of a few runs of each.
#include "bench_app.h"
#include "bench_mode.h"
#include "bench_support.h"
#include "desktop/progress/desktop_stellwick_hub_page.h"
#include "desktop/progress/progress_data.h"
#include "models/cognitive_game_result.h"
#include "services/storage_service.h"
#include "state/vorez_controller.h"
#include "value_notifier.h"

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <functional>
#include <QApplication>
#include <QSignalBlocker>
#include <vector>

namespace {

const int progressRuns = benchScaled(41, 1);
const int historyRecords = benchScaled(10'000, 50);
const int brainResults = benchScaled(2'000, 20);

double progressMedianMicros(int runs, const std::function<void(int)> &prepare, const std::function<void()> &work)
{
    std::vector<double> times;
    for (int run = 0; run < runs; ++run) {
        prepare(run);
        const auto start = std::chrono::steady_clock::now();
        work();
        times.push_back(std::chrono::duration<double, std::micro>(std::chrono::steady_clock::now() - start).count());
    }
    std::sort(times.begin(), times.end());
    return times[times.size() / 2];
}

// A session every 2 hours back from now, a few of them cut short, in no particular order.
ProgressStats longHistory()
{
    ProgressStats stats;
    const qint64 now = QDateTime::currentMSecsSinceEpoch();
    for (int i = 0; i < historyRecords; ++i) {
        SessionRecord record;
        record.timestamp = now - qint64((i * 7919) % historyRecords) * 2 * 3600 * 1000;
        record.id = QStringLiteral("sess_") + QString::number(record.timestamp);
        record.durationMinutes = 15 + i % 60;
        record.topic = QStringLiteral("Topic %1").arg(i % 13);
        record.completed = i % 9 != 0;
        record.blockedAttempts = i % 4;
        record.platform = QStringLiteral("linux");
        stats.sessionHistory.append(record);
        stats.totalSessions += 1;
        stats.totalVorezMinutes += record.durationMinutes;
    }
    return stats;
}

CognitiveGameResult progressResult(int i, const QDateTime &when)
{
    const auto &games = allCognitiveGameTypes();
    const CognitiveGameType game = games[std::size_t(i) % games.size()];
    return CognitiveGameResult{.gameType = game,
        .gameName = displayName(game),
        .gameCode = code(game),
        .score = 300 + (i * 37) % 700,
        .accuracy = 0.5 + (i % 50) / 100.0,
        .meanReactionTimeMs = 300 + i % 200,
        .difficultyLevel = 1 + i % 20,
        .xpEarned = 20,
        .completedAt = PreciseDateTime::fromDateTime(when)};
}

QList<Json> manyResults()
{
    QList<Json> results;
    const QDateTime start = QDateTime::currentDateTime().addDays(-60);
    for (int i = 0; i < brainResults; ++i)
        results.append(progressResult(i, start.addSecs(qint64(i) * 2400)).toJson());
    return results;
}

} // namespace

int main(int argc, char **argv)
{
    BenchApp bench(argc, argv, std::nullopt);

    StorageService &storage = StorageService::instance();
    runUntilDone(storage.init());
    runUntilDone(storage.saveStats(longHistory()));
    runUntilDone(storage.saveCognitiveState(manyResults(), Json::object()));
    VorezController &controller = VorezController::instance();
    runUntilDone(controller.init());

    ValueNotifier<int> subTab(1);
    DesktopStellwickHubPage page(controller, subTab);
    page.resize(1200, 900);
    page.show();
    QApplication::processEvents();

    std::printf("history: %lld records, brain-training results stored: %d, held by the engine: %lld\n",
        static_cast<long long>(controller.stats().sessionHistory.size()), brainResults,
        static_cast<long long>(controller.cognitiveEngine().history().size()));

    const auto notify = [&] { Q_EMIT controller.changed(); };
    const std::shared_ptr<const ProgressData> kept = page.progressData();
    const double unchanged = progressMedianMicros(
        progressRuns, [](int) {}, notify);
    const bool reused = page.progressData() == kept;

    // Each run records one more result without telling the page, then times the notification.
    int added = 0;
    const double afterResult = progressMedianMicros(
        15,
        [&](int run) {
            const QSignalBlocker quiet(&controller);
            runUntilDone(
                controller.recordCognitiveGameResult(progressResult(brainResults + run, QDateTime::currentDateTime())));
            ++added;
        },
        notify);

    const QList<SessionRecord> &history = controller.stats().sessionHistory;
    const double baseline = progressMedianMicros(
        progressRuns, [](int) {},
        [&] {
            QList<SessionRecord> copy = history;
            std::stable_sort(copy.begin(), copy.end(),
                [](const SessionRecord &a, const SessionRecord &b) { return a.timestamp > b.timestamp; });
        });

    std::printf("notification, key unchanged   %9.1f us  (aim: under 2000 and below the baseline; data %s)\n",
        unchanged, reused ? "reused" : "REBUILT");
    std::printf("notification after a result   %9.1f us  (%d results added)\n", afterResult, added);
    std::printf("baseline: sort 10,000 records %9.1f us\n", baseline);
    std::fflush(stdout);
    // The state object's services outlive the application object here; skip their teardown.
    std::_Exit(0);
}
