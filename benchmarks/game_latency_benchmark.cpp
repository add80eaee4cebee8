// The latency the program adds to a measured reaction, in real windows on an X server of its own
// (Xvfb, started and stopped here). A helper thread with its own X connection plays the person:
// it watches the stimulus's pixels on the screen and, the moment they change, sends a button
// press through XTest, noting the instant it saw the change and the instant the press left. Over
// 100 trials each, the figure is (the time the game recorded − the helper's detect-to-press time):
// what the program adds between starting its answer clock and the frame reaching the screen, plus
// between the press and the handler reading the clock. Printed for the reaction test at stage 0
// (the whole area turns green), the flanker (the arrows replace the "+"), and a bare Qt widget
// that turns green and times its own press, all in the same run. Aim: medians within 2 ms of the
// bare widget, worst under one frame (16 ms).
// Needs Xvfb and the XTest extension (scripts/setup.sh installs both). Measure a build without
// sanitizers, configured once with
//   cmake -S . -B build-release -G Ninja -DCMAKE_BUILD_TYPE=Release -DSTELLWICK_BENCHMARKS=ON
//   cmake --build build-release --target game_latency_benchmark
// then run it with one command (a few minutes; it reports its progress on stderr):
//   build-release/out/game_latency_benchmark
#include "app_paths.h"
#include "bench_mode.h"
#include "bench_support.h"
#include "clock.h"
#include "debug_log.h"
#include "games/levels/level_random.h"
#include "games/views/flanker/flanker_game.h"
#include "games/views/flanker/flanker_run.h"
#include "games/views/reaction_test/reaction_difficulty.h"
#include "games/views/reaction_test/reaction_run.h"
#include "games/views/reaction_test/reaction_test_game.h"
#include "platform/platform_caps.h"
#include "services/storage_service.h"
#include "state/vorez_controller.h"
#include "xvfb_server.h"

#include <algorithm>
#include <atomic>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <functional>
#include <memory>
#include <optional>
#include <QApplication>
#include <QElapsedTimer>
#include <QEventLoop>
#include <QLabel>
#include <QPainter>
#include <QPushButton>
#include <QTemporaryDir>
#include <QTimer>
#include <random>
#include <thread>
#include <vector>
#include <X11/extensions/XTest.h>
#include <X11/Xlib.h>
#include <X11/Xutil.h>

namespace {

const int latencyTrials = benchScaled(100, 3);
constexpr int latencyWindowWidth = 480;
constexpr int latencyWindowHeight = 720;
constexpr QRgb latencyReactionGreen = 0x059669;
constexpr QRgb latencyBareGreen = 0x10B981;
constexpr QRgb latencyBareDark = 0x1E293B;
// The helper gives up on a scenario after this long.
constexpr int latencyDeadlineMs = 6 * 60 * 1000;

// What the helper watches, in screen pixels, and where it presses. Both functions run on the
// helper's thread.
struct LatencyProbe
{
    QRect region;
    std::function<bool(XImage *)> shown;
    std::function<QPoint()> pressAt;
};

// The person at the mouse: waits until the stimulus is away, puts the pointer where the next
// answer goes, then polls the screen until the stimulus shows and presses at once.
class LatencyHelper final
{
public:
    LatencyHelper(const QString &display, LatencyProbe probe)
        : m_display(display.toLocal8Bit())
        , m_probe(std::move(probe))
        , m_thread([this] { play(); })
    { }
    ~LatencyHelper()
    {
        m_stop = true;
        if (m_thread.joinable())
            m_thread.join();
    }
    LatencyHelper(const LatencyHelper &) = delete;
    LatencyHelper &operator=(const LatencyHelper &) = delete;

    int presses() const { return m_presses; }
    // Detect-to-press times in milliseconds, once the helper stopped.
    std::vector<double> stopAndTake()
    {
        m_stop = true;
        m_thread.join();
        return m_detectToPressMs;
    }

private:
    bool isShown(Display *x, Window root) const
    {
        const QRect &r = m_probe.region;
        XImage *image = XGetImage(x, root, r.x(), r.y(), unsigned(r.width()), unsigned(r.height()), AllPlanes, ZPixmap);
        if (!image)
            return false;
        const bool shown = m_probe.shown(image);
        XDestroyImage(image);
        return shown;
    }

    void play()
    {
        Display *x = XOpenDisplay(m_display.constData());
        if (!x)
            return;
        const Window root = DefaultRootWindow(x);
        // Presses on until told to stop: a press the program failed to count shows as one too many.
        while (!m_stop) {
            while (!m_stop && isShown(x, root)) { }
            const QPoint at = m_probe.pressAt();
            XTestFakeMotionEvent(x, -1, at.x(), at.y(), CurrentTime);
            XSync(x, False);
            while (!m_stop && !isShown(x, root)) { }
            if (m_stop)
                break;
            const auto detected = std::chrono::steady_clock::now();
            XTestFakeButtonEvent(x, Button1, True, CurrentTime);
            XFlush(x);
            const auto pressed = std::chrono::steady_clock::now();
            XTestFakeButtonEvent(x, Button1, False, CurrentTime);
            XFlush(x);
            m_detectToPressMs.push_back(std::chrono::duration<double, std::milli>(pressed - detected).count());
            ++m_presses;
        }
        XCloseDisplay(x);
    }

    QByteArray m_display;
    LatencyProbe m_probe;
    std::atomic<bool> m_stop = false;
    std::atomic<int> m_presses = 0;
    std::vector<double> m_detectToPressMs;
    std::thread m_thread;
};

QRgb latencyPixel(XImage *image, int x, int y)
{
    return QRgb(XGetPixel(image, x, y)) & 0xFFFFFF;
}

// One pixel of this colour shows the stimulus.
std::function<bool(XImage *)> latencyPixelIs(QRgb colour)
{
    return [colour](XImage *image) { return latencyPixel(image, 0, 0) == colour; };
}

// Anything drawn in the region shows the stimulus; its first pixel is plain background.
bool latencyAnyInk(XImage *image)
{
    const QRgb background = latencyPixel(image, 0, 0);
    for (int y = 0; y < image->height; ++y) {
        for (int x = 0; x < image->width; ++x) {
            if (latencyPixel(image, x, y) != background)
                return true;
        }
    }
    return false;
}

struct LatencyResult
{
    std::vector<double> addedMs;
    std::vector<double> detectToPressMs;
    QString problem;
};

// Runs trials until the game recorded latencyTrials times, then pairs them with the helper's
// presses in order.
LatencyResult latencyMeasure(const char *name, const QString &display, LatencyProbe probe,
    const std::vector<int> &recorded, QEventLoop &loop, const std::function<void()> &begin)
{
    LatencyHelper helper(display, std::move(probe));
    QTimer progress;
    QObject::connect(&progress, &QTimer::timeout,
        [&] { std::fprintf(stderr, "%s: %d presses, %zu times recorded\n", name, helper.presses(), recorded.size()); });
    progress.start(10'000);
    begin();
    bool late = false;
    QTimer::singleShot(latencyDeadlineMs, &loop, [&] {
        late = true;
        loop.quit();
    });
    loop.exec();
    LatencyResult result;
    result.detectToPressMs = helper.stopAndTake();
    if (late || result.detectToPressMs.size() != recorded.size()) {
        result.problem = QStringLiteral("%1 presses, %2 times recorded%3")
                             .arg(result.detectToPressMs.size())
                             .arg(recorded.size())
                             .arg(late ? QStringLiteral(", out of time") : QString());
        return result;
    }
    for (std::size_t i = 0; i < recorded.size(); ++i)
        result.addedMs.push_back(recorded[i] - result.detectToPressMs[i]);
    return result;
}

void latencyWaitMs(int ms)
{
    QElapsedTimer timer;
    timer.start();
    while (timer.elapsed() < ms)
        QApplication::processEvents(QEventLoop::AllEvents, 10);
}

void latencyShow(QWidget &window)
{
    window.resize(latencyWindowWidth, latencyWindowHeight);
    window.move(0, 0);
    window.show();
    latencyWaitMs(500);
}

// The baseline: a plain widget that turns green after a random wait and times the next press
// from then, the way any Qt program would.
class BareGreen final : public QWidget
{
public:
    explicit BareGreen(std::vector<int> &recorded)
        : m_recorded(recorded)
    {
        m_wait.setSingleShot(true);
        m_wait.setTimerType(Qt::PreciseTimer);
        QObject::connect(&m_wait, &QTimer::timeout, this, [this] {
            m_shownAt = Clock::monotonicMs();
            m_green = true;
            update();
        });
    }
    void next() { m_wait.start(std::uniform_int_distribution<int>(450, 950)(m_random)); }
    std::function<void()> onRecorded;

protected:
    void mousePressEvent(QMouseEvent *) override
    {
        const qint64 at = Clock::monotonicMs();
        if (!m_green)
            return;
        m_green = false;
        update();
        m_recorded.push_back(int(at - m_shownAt));
        onRecorded();
        next();
    }
    void paintEvent(QPaintEvent *) override
    {
        QPainter painter(this);
        painter.fillRect(rect(), QColor::fromRgb(m_green ? latencyBareGreen : latencyBareDark));
    }

private:
    std::vector<int> &m_recorded;
    QTimer m_wait;
    std::mt19937 m_random{std::random_device{}()};
    bool m_green = false;
    qint64 m_shownAt = 0;
};

// The reaction test's own short waits (its 450–950 ms branch), so a hundred trials take minutes;
// every other draw is the game's.
class LatencyShortWaits final : public LevelRandom
{
public:
    int below(int n) override { return m_random.below(n); }
    bool coin() override { return m_random.coin(); }
    double nextDouble() override { return m_random.nextDouble() * 0.2; }

private:
    SeededLevelRandom m_random;
};

void latencyPrint(const char *name, const LatencyResult &result)
{
    if (!result.problem.isEmpty()) {
        std::printf("%-24s FAILED: %s\n", name, qPrintable(result.problem));
        return;
    }
    std::vector<double> added = result.addedMs;
    std::sort(added.begin(), added.end());
    std::vector<double> reacting = result.detectToPressMs;
    std::sort(reacting.begin(), reacting.end());
    const auto overFrame = std::count_if(added.begin(), added.end(), [](double ms) { return ms >= 16; });
    std::printf("%-24s median %6.2f ms   p95 %6.2f ms   worst %6.2f ms   %td over a frame   (helper detect-to-press "
                "median %.3f ms)\n",
        name, added[added.size() / 2], added[added.size() * 95 / 100], added.back(), overFrame,
        reacting[reacting.size() / 2]);
}

} // namespace

int main(int argc, char **argv)
{
    XInitThreads();
    auto server = std::make_unique<XvfbServer>();
    if (!server->isRunning()) {
        std::fprintf(stderr, "Xvfb did not start\n");
        return 1;
    }
    qputenv("DISPLAY", server->display().toLocal8Bit());
    qputenv("QT_QPA_PLATFORM", "xcb");
    QApplication app(argc, argv);
    QTemporaryDir root;
    AppPaths::setTestRoot(root.path());
    PlatformCaps::forceFormForTests(std::nullopt);
    DebugLog::setSink([](const QString &) {});
    runUntilDone(StorageService::instance().init());
    VorezController &controller = VorezController::instance();
    runUntilDone(controller.init());
    QEventLoop loop;
    const QString display = server->display();

    LatencyResult bare;
    {
        std::vector<int> recorded;
        BareGreen widget(recorded);
        widget.onRecorded = [&] {
            if (recorded.size() == std::size_t(latencyTrials))
                loop.quit();
        };
        latencyShow(widget);
        const QPoint spot = widget.mapToGlobal(QPoint(20, 20));
        bare = latencyMeasure("bare widget", display,
            {QRect(spot, QSize(1, 1)), latencyPixelIs(latencyBareGreen), [spot] { return spot; }}, recorded, loop,
            [&] { widget.next(); });
    }

    LatencyResult reaction;
    {
        std::vector<int> recorded;
        ReactionTestGame game(GameParams{.controller = &controller, .level = 1}, std::make_unique<LatencyShortWaits>());
        ReactionRun &run = game.run();
        qsizetype seen = 0;
        const auto begin = [&] {
            run.restart();
            seen = 0;
            run.tapDown({}, Clock::monotonicMs());
        };
        QObject::connect(&run, &ReactionRun::changed, &game, [&] {
            const QList<int> &times = run.tally().timesMs;
            if (times.size() <= seen)
                return;
            seen = times.size();
            recorded.push_back(times.last());
            if (recorded.size() == std::size_t(latencyTrials)) {
                loop.quit();
                return;
            }
            // Only stage 0 turns the whole area green: start again before the circles come.
            if (ReactionDifficulty::stageFor(run.level(), run.trial() + 1, run.totalTrials()) > 0)
                QTimer::singleShot(0, &game, begin);
        });
        latencyShow(game);
        QWidget *area = game.findChild<QWidget *>(QStringLiteral("reaction_area"));
        const QPoint spot = area->mapToGlobal(QPoint(12, 12));
        reaction = latencyMeasure("reaction test", display,
            {QRect(spot, QSize(1, 1)), latencyPixelIs(latencyReactionGreen), [spot] { return spot; }}, recorded, loop,
            begin);
    }

    LatencyResult flanker;
    int flankerMisses = 0;
    {
        std::vector<int> recorded;
        FlankerGame game(GameParams{.controller = &controller,
            .onComplete = [](const CognitiveGameResult &) {},
            .level = 1,
            .count = latencyTrials});
        FlankerRun &run = game.run();
        std::atomic<bool> targetLeft = true;
        qsizetype seenCongruent = 0;
        qsizetype seenIncongruent = 0;
        QObject::connect(&run, &FlankerRun::changed, &game, [&] {
            const FlankerTally &tally = run.tally();
            for (auto [times, seen] :
                {std::pair{&tally.congruentMs, &seenCongruent}, std::pair{&tally.incongruentMs, &seenIncongruent}}) {
                if (times->size() > *seen) {
                    *seen = times->size();
                    recorded.push_back(times->last());
                }
            }
            flankerMisses = tally.incorrect + tally.timeouts;
            if (run.isWaiting())
                targetLeft = run.targetLeft();
            if (recorded.size() == std::size_t(latencyTrials))
                loop.quit();
        });
        latencyShow(game);
        const auto centreOf = [&](const char *name) {
            const auto *button = game.findChild<QPushButton *>(QString::fromLatin1(name));
            return button->mapToGlobal(button->rect().center());
        };
        const QPoint left = centreOf("flanker_left");
        const QPoint right = centreOf("flanker_right");
        // A band through the arrows left of the middle one, clear of the "+".
        const QLabel *stimulus = game.findChild<QLabel *>(QStringLiteral("flanker_stimulus"));
        const QRect shown = stimulus->rect();
        const QPoint from = stimulus->mapToGlobal(QPoint(shown.left() + 2, shown.center().y() - shown.height() / 6));
        const QPoint to
            = stimulus->mapToGlobal(QPoint(shown.center().x() - 45, shown.center().y() + shown.height() / 6));
        flanker = latencyMeasure("flanker", display,
            {QRect(from, to), latencyAnyInk, [&] { return targetLeft ? left : right; }}, recorded, loop, [&] {
                seenCongruent = 0;
                seenIncongruent = 0;
                run.start();
            });
    }

    std::printf("over %d trials each: (time the program recorded - helper's detect-to-press time)\n", latencyTrials);
    latencyPrint("bare Qt widget", bare);
    latencyPrint("reaction test, stage 0", reaction);
    latencyPrint("flanker", flanker);
    if (flankerMisses > 0)
        std::printf("flanker: %d wrong answers or time-outs\n", flankerMisses);
    std::printf("aim: medians within 2 ms of the bare widget, worst under 16 ms\n");
    std::fflush(stdout);
    server.reset();
    // The state object's services outlive the application object here; skip their teardown.
    std::_Exit(0);
}
