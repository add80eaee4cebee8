// The time of one refresh of the shown desktop Schedule page (the controller's notice, layout and
// an offscreen paint) with 0, 10 and 100 schedules, beside the Home page's refresh in the same
// run. The page refreshes once a second during a session. Prints the median of several runs.
#include "bench_app.h"
#include "bench_mode.h"
#include "bench_support.h"
#include "desktop/home/desktop_home_page.h"
#include "desktop/schedule/desk_schedule_week_grid.h"
#include "desktop/schedule/desktop_schedule_page.h"
#include "desktop/schedule/schedule_tile.h"
#include "platform/platform_caps.h"
#include "services/storage_service.h"
#include "services/vorez_schedule_service.h"
#include "state/vorez_controller.h"
#include "value_notifier.h"

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <functional>
#include <QApplication>
#include <vector>

namespace {

const int scheduleRuns = benchScaled(21, 1);

// One change (by default the controller's notice, as a session's second gives it), then layout
// and a paint.
double refreshMs(QWidget &page, const std::function<void()> &change = {}, bool paint = true)
{
    std::vector<double> times;
    for (int i = 0; i < scheduleRuns; ++i) {
        const auto start = std::chrono::steady_clock::now();
        if (change)
            change();
        else
            Q_EMIT VorezController::instance().changed();
        QApplication::sendPostedEvents(nullptr, QEvent::LayoutRequest);
        if (paint)
            page.grab();
        times.push_back(std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - start).count());
    }
    std::sort(times.begin(), times.end());
    return times[times.size() / 2];
}

void addSchedules(int total)
{
    VorezScheduleService &service = VorezController::instance().scheduleService();
    for (int i = int(service.schedules().size()); i < total; ++i) {
        VorezSchedule schedule;
        schedule.id = QStringLiteral("bench_%1").arg(i);
        schedule.name = QStringLiteral("Schedule %1").arg(i);
        schedule.start = QTime(6 + i % 14, (i * 7) % 60);
        schedule.end = QTime((8 + i % 14) % 24, (i * 11) % 60);
        schedule.repeat = ScheduleRepeat(i % 4);
        runUntilDone(service.add(schedule));
    }
}

} // namespace

int main(int argc, char **argv)
{
    BenchApp bench(argc, argv, PlatformCaps::hostOs());
    runUntilDone(StorageService::instance().init());
    VorezController &controller = VorezController::instance();
    runUntilDone(controller.scheduleService().init());

    ValueNotifier<int> startRequest(0);
    double homeMs = 0;
    {
        DesktopHomePage home(controller, startRequest, {}, {}, {});
        home.resize(1280, 900);
        home.show();
        homeMs = refreshMs(home);
    }
    std::printf("home page refresh: %.2f ms\n", homeMs);
    for (const int count : {0, 10, 100}) {
        addSchedules(count);
        DesktopSchedulePage page(controller);
        page.resize(1280, 900);
        page.show();
        const double ms = refreshMs(page);
        std::printf(
            "schedule page refresh, %3d schedules: %.2f ms (%.1f x home)\n", count, ms, homeMs > 0 ? ms / homeMs : 0.0);
        // A notice that changes nothing the page shows leaves it as it is; a change of week fills
        // every block, row and tile again.
        const double filled = refreshMs(
            page, [&page] { page.setWeekOffset(page.weekOffset() == 0 ? 1 : 0); }, false);
        const double paintOnly = refreshMs(
            page, [] {}, true);
        std::printf("    refilled (data and layout) %.2f ms, paint alone %.2f ms\n", filled, paintOnly);
        std::printf("    grid paint %.2f ms\n",
            refreshMs(
                *page.grid(), [] {}, true));
        if (!page.tiles().isEmpty())
            std::printf("    tile paint %.2f ms\n",
                refreshMs(
                    *page.tiles().first(), [] {}, true));
    }
    // The services are process singletons that the program ends through the engine; a benchmark
    // leaves them to the system rather than to static destruction in an arbitrary order.
    std::fflush(stdout);
    std::quick_exit(0);
}
