// Cost of one level-map refresh with all 100 levels cleared, one hub refresh over a full history
// (400 results) and one paint of the labelled skill map at 270 px, beside setting the texts of
// 100 plain labels in the same run. Prints the median of a few runs of each.
#include "bench_app.h"
#include "bench_mode.h"
#include "bench_support.h"
#include "models/cognitive_game_result.h"
#include "models/level_progress.h"
#include "screens/brain/brain_training_screen.h"
#include "screens/brain/level_map_screen.h"
#include "services/storage_service.h"
#include "state/vorez_controller.h"
#include "widgets/brain/skill_map.h"

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <functional>
#include <QApplication>
#include <QImage>
#include <QLabel>
#include <QPainter>
#include <vector>

namespace {

// Odd in both modes, so the sorted times have a true middle: index 20 of 41, or index 0 of 1.
const int benchRuns = benchScaled(41, 1);

// Times each run by itself and takes the middle one, so that a few slow runs do not shift the
// figure. The run's number goes to the work, which can use it to differ from run to run. At least
// one run is needed, as the result is read from the sorted list.
double medianMicros(const std::function<void(int)> &work)
{
    std::vector<double> times;
    for (int run = 0; run < benchRuns; ++run) {
        const auto start = std::chrono::steady_clock::now();
        work(run);
        times.push_back(std::chrono::duration<double, std::micro>(std::chrono::steady_clock::now() - start).count());
    }
    std::sort(times.begin(), times.end());
    return times[times.size() / 2];
}

// 400 results spread over the thirteen games and the last four weeks.
QList<Json> fullHistory()
{
    // The results lie 6000 seconds apart, so the last falls 399 * 6000 s, about 27.7 days, after
    // the start and still before now. Scores stay within 300 to 999 and accuracy within 0.5 to
    // 0.99.
    QList<Json> history;
    const QDateTime start = QDateTime::currentDateTime().addDays(-28);
    const auto &games = allCognitiveGameTypes();
    for (int i = 0; i < 400; ++i) {
        const CognitiveGameType game = games[std::size_t(i) % games.size()];
        const CognitiveGameResult result{.gameType = game,
            .gameName = displayName(game),
            .gameCode = code(game),
            .score = 300 + (i * 37) % 700,
            .accuracy = 0.5 + (i % 50) / 100.0,
            .meanReactionTimeMs = 300 + i % 200,
            .difficultyLevel = 1 + i % 20,
            .xpEarned = 20,
            .completedAt = PreciseDateTime::fromDateTime(start.addSecs(i * 6000))};
        history.append(result.toJson());
    }
    return history;
}

// Clears the levels in rising order, each step building on the progress the last one returned. The
// result is dereferenced unchecked, so each level must be accepted. The second argument cycles
// through 2, 3 and 1.
Json allCleared()
{
    LevelProgress progress;
    for (int level = 1; level <= LevelProgress::levelCount; ++level)
        progress = *progress.withResult(level, 1 + level % 3, 20000 + level);
    return Json{{"logicPatterns", progress.toJson()}};
}

} // namespace

int main(int argc, char **argv)
{
    // Comes first, because it points the data paths at the temporary folder before the storage is
    // initialised.
    BenchApp bench(argc, argv, std::nullopt);

    StorageService &storage = StorageService::instance();
    // The order matters: the storage is opened, then filled, and only then is the controller
    // initialised, so that the data is there for it to load.
    runUntilDone(storage.init());
    runUntilDone(storage.saveCognitiveState(fullHistory(), Json::object()));
    runUntilDone(storage.saveLevelProgress(allCleared()));
    VorezController &controller = VorezController::instance();
    runUntilDone(controller.init());

    LevelMapScreen map(controller, CognitiveGameType::logicPatterns, QColor(0xFF1D4ED8), [](int) { return nullptr; });
    map.resize(720, 900);
    map.show();
    BrainTrainingScreen hub(controller, true);
    hub.resize(720, 900);
    hub.show();
    // Lets the first layout and paint of both screens happen before anything is timed.
    QApplication::processEvents();

    const GameScores scores = controller.cognitiveEngine().gameScores();
    // The history reaches back 28 days, so about half of the results are older than this moment 14
    // days ago.
    const GameScores earlier
        = controller.cognitiveEngine().gameScores(PreciseDateTime::now().addSecs(-14LL * 24 * 3600));
    SkillMap skillMap(true);
    skillMap.resize(360, 270);
    skillMap.setValues(scores, earlier, true);
    // The same size as the map, and made once, so that allocating it is not timed.
    QImage canvas(360, 270, QImage::Format_ARGB32_Premultiplied);

    std::vector<QLabel *> labels;
    // Never shown, so the baseline covers setting the texts and not painting them.
    QWidget labelHost;
    for (int i = 0; i < 100; ++i)
        labels.push_back(new QLabel(&labelHost));

    // Shows whether the stored data reached the controller; the set-up above wrote 400 results and
    // cleared all levels.
    std::printf("history: %lld results, level map all cleared: %s\n",
        static_cast<long long>(controller.cognitiveEngine().history().size()),
        controller.levelProgress(CognitiveGameType::logicPatterns).allCleared() ? "yes" : "no");
    // Only the call itself is timed: no events are processed within a run, so repaints that a
    // refresh posts are not in the figure.
    const double mapMicros = medianMicros([&](int) { map.refresh(); });
    const double hubMicros = medianMicros([&](int) { hub.refresh(); });
    const double paintMicros = medianMicros([&](int) {
        QPainter painter(&canvas);
        skillMap.render(&painter);
    });
    const double labelMicros = medianMicros([&](int run) {
        // The run's number makes each text new, since QLabel returns early when given the text it
        // already has.
        for (int i = 0; i < 100; ++i)
            labels[std::size_t(i)]->setText(QStringLiteral("Label %1 · %2").arg(i).arg(run));
    });
    std::printf("level map refresh      %8.1f us  (aim: under 2000)\n", mapMicros);
    std::printf("hub refresh            %8.1f us  (aim: under 2000)\n", hubMicros);
    std::printf("labelled skill map     %8.1f us  (aim: under 2000)\n", paintMicros);
    std::printf("baseline: 100 labels   %8.1f us\n", labelMicros);
    // _Exit does not flush the standard streams, so without this the figures could be lost when
    // the output goes to a pipe or a file.
    std::fflush(stdout);
    // The state object's services outlive the application object here; skip their teardown.
    std::_Exit(0);
}
