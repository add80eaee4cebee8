// Cost of the painted games' frames, offscreen: one object-tracking motion step plus the repaint of
// its 600 px arena (16 balls, two walls), and one repaint of a 7 × 7 memory grid halfway through
// its quarter turn. Beside them the baseline, a bare widget of the same size painting 16 plain
// circles. The three are timed in turn, round after round, so they share the machine's noise;
// prints the median and the 95th percentile of each. Tracking moves every 16 ms, so a frame must
// stay well under that on a slow machine.
//   build-release/out/game_repaint_benchmark   (a Release build configured with -DSTELLWICK_BENCHMARKS=ON)
#include "bench_mode.h"
#include "clock.h"
#include "games/levels/level_random.h"
#include "games/levels/memory_grid_level.h"
#include "games/views/memory_grid/memory_grid_board.h"
#include "games/views/memory_grid/memory_grid_run.h"
#include "games/views/object_tracking/tracking_arena.h"
#include "games/views/object_tracking/tracking_run.h"

#include <algorithm>
#include <chrono>
#include <cmath>
#include <cstdio>
#include <functional>
#include <memory>
#include <QApplication>
#include <QPainter>
#include <QWidget>
#include <vector>

namespace {

const int repaintRounds = benchScaled(2000, 3);
constexpr int repaintSide = 600;
// A campaign level with 16 balls and two walls, and one with a 7 × 7 grid that turns.
constexpr int repaintTrackingLevel = 87;
constexpr int repaintGridLevel = 69;

// What a plain Qt widget costs for the same number of shapes.
class BareCircles final : public QWidget
{
public:
    void step()
    {
        m_phase += 0.016;
        repaint();
    }

protected:
    void paintEvent(QPaintEvent *) override
    {
        QPainter painter(this);
        painter.setRenderHint(QPainter::Antialiasing);
        painter.setPen(Qt::NoPen);
        painter.setBrush(QColor(0x3B, 0x82, 0xF6));
        for (int i = 0; i < 16; ++i) {
            const double x = 0.5 + 0.4 * std::sin(m_phase + i * 0.7);
            const double y = 0.5 + 0.4 * std::cos(m_phase * 1.3 + i * 0.9);
            painter.drawEllipse(QPointF(x * width(), y * height()), 25.0, 25.0);
        }
    }

private:
    double m_phase = 0;
};

struct RepaintFigures
{
    std::vector<double> micros;

    void time(const std::function<void()> &work)
    {
        const auto start = std::chrono::steady_clock::now();
        work();
        micros.push_back(std::chrono::duration<double, std::micro>(std::chrono::steady_clock::now() - start).count());
    }
    double at(double quantile)
    {
        std::sort(micros.begin(), micros.end());
        return micros[std::size_t(quantile * double(micros.size() - 1))];
    }
};

// A tracking round of the level under way, without the random twists a round may bring, so every
// step moves and paints all the balls.
std::unique_ptr<TrackingRun> repaintTrackingRun()
{
    for (unsigned int seed = 1;; ++seed) {
        auto run = std::make_unique<TrackingRun>(repaintTrackingLevel, 1, 1, std::make_unique<SeededLevelRandom>(seed));
        run->begin();
        if (run->twist())
            continue;
        run->startTracking();
        return run;
    }
}

} // namespace

int main(int argc, char **argv)
{
    qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);

    BareCircles bare;
    bare.resize(repaintSide, repaintSide);
    bare.show();

    const std::unique_ptr<TrackingRun> tracking = repaintTrackingRun();
    TrackingArena arena(*tracking);
    arena.resize(repaintSide, repaintSide);
    arena.show();

    // The grid's wait and turn follow the engine's clock: move it to halfway through the turn
    // and keep it there, so every repaint draws the grid at an angle.
    ManualClock clock(QDateTime::currentDateTime());
    Clock::setSource(&clock);
    MemoryGridRun grid(GridLevel::of(repaintGridLevel), 1, std::make_unique<SeededLevelRandom>(7));
    MemoryGridBoard board(grid);
    board.resize(repaintSide, repaintSide);
    board.show();
    grid.start();
    clock.advance(GridLevel::of(repaintGridLevel).previewMs(grid.roundTwists()) + 1);
    clock.advance(MemoryGridRun::turnMs / 2);
    if (grid.phase() != GridPhase::twist || std::fmod(board.shownRotation() * 4, 1.0) == 0) {
        std::fprintf(stderr, "the memory grid is not turning\n");
        return 1;
    }
    QApplication::processEvents();

    RepaintFigures bareTimes;
    RepaintFigures trackingTimes;
    RepaintFigures gridTimes;
    for (int round = 0; round < repaintRounds; ++round) {
        bareTimes.time([&] { bare.step(); });
        trackingTimes.time([&] {
            tracking->motionStep();
            arena.repaint();
        });
        gridTimes.time([&] { board.repaint(); });
    }
    Clock::setSource(nullptr);

    std::printf("over %d frames of %d x %d px           median      p95\n", repaintRounds, repaintSide, repaintSide);
    std::printf("bare widget, 16 circles          %8.0f us %8.0f us\n", bareTimes.at(0.5), bareTimes.at(0.95));
    std::printf("tracking step + arena repaint    %8.0f us %8.0f us  (%zu balls, %zu walls)\n", trackingTimes.at(0.5),
        trackingTimes.at(0.95), std::size_t(tracking->balls().size()), tracking->walls().size());
    std::printf("memory grid 7 x 7, mid-turn      %8.0f us %8.0f us  (rotation %.3f turns)\n", gridTimes.at(0.5),
        gridTimes.at(0.95), board.shownRotation());
    std::printf("aim: median within 2x the bare widget and under 4000 us\n");
    return 0;
}
