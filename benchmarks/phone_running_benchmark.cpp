// The phone form's running-session screen offscreen, over a session of 60 apps with their own
// times: the cost of one per-second refresh beside 60 plain label updates in the same run, and the
// number of widgets the refresh made (it should make none). Prints the median of several runs.
#include "app_paths.h"
#include "platform/desktop/desktop_blocking_channel.h"
#include "screens/session/active_vorez_screen.h"
#include "services/native_platform_service.h"
#include "services/storage_service.h"
#include "state/vorez_controller.h"

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <functional>
#include <QApplication>
#include <QEventLoop>
#include <QLabel>
#include <QTemporaryDir>
#include <QTimer>
#include <QVBoxLayout>

namespace {

constexpr int sessionApps = 60;
constexpr int runs = 15;

double milliseconds(const std::function<void()> &work)
{
    const auto start = std::chrono::steady_clock::now();
    work();
    QApplication::processEvents(); // the relayout and paint the change asked for
    return std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - start).count();
}

double median(const std::function<void()> &work)
{
    std::vector<double> times;
    for (int i = 0; i < runs; ++i) {
        QApplication::processEvents();
        times.push_back(milliseconds(work));
    }
    std::sort(times.begin(), times.end());
    return times[times.size() / 2];
}

// Runs the loop until the task ends, or five seconds at most.
template <typename Task> void await(Task task)
{
    QEventLoop loop;
    bool done = false;
    auto body = [&]() -> QCoro::Task<void> {
        co_await task;
        done = true;
        loop.quit();
    };
    auto runner = body();
    if (!done) {
        QTimer::singleShot(5000, &loop, &QEventLoop::quit);
        loop.exec();
    }
}

void runningFigures(QWidget &window)
{
    VorezController &controller = VorezController::instance();
    QStringList first;
    QStringList later;
    for (int i = 0; i < sessionApps; ++i)
        (i < sessionApps / 2 ? first : later).append(QStringLiteral("com.bench.app%1").arg(i));
    await(controller.startSession(VorezActivityType::deepWork, first, 120, VorezMode::normal));
    // Added later for a shorter time: the apps no longer share one end, so each gets a dot.
    for (int i = 0; i < later.size(); ++i)
        await(controller.addAppsToSession({later[i]}, 10 + i));

    auto *screen = new ActiveVorezScreen(controller, {}, &window);
    screen->resize(window.size());
    screen->show();
    QApplication::processEvents();
    const qsizetype widgetsBefore = screen->findChildren<QWidget *>().size();
    const double refresh = median([&] { Q_EMIT controller.changed(); });
    const qsizetype made = screen->findChildren<QWidget *>().size() - widgetsBefore;
    delete screen;

    auto *labels = new QWidget(&window);
    auto *column = new QVBoxLayout(labels);
    QList<QLabel *> plain;
    for (int i = 0; i < sessionApps; ++i) {
        plain.append(new QLabel(QStringLiteral("00:00")));
        column->addWidget(plain.last());
    }
    labels->resize(window.size());
    labels->show();
    int second = 0;
    const double bare = median([&] {
        ++second;
        for (QLabel *label : plain)
            label->setText(QStringLiteral("%1:%2")
                               .arg(second / 60, 2, 10, QLatin1Char('0'))
                               .arg(second % 60, 2, 10, QLatin1Char('0')));
    });
    delete labels;
    std::printf("ActiveVorezScreen, %d apps with their own times: one refresh %.3f ms, %lld widgets made "
                "(%d plain label updates %.3f ms, %.1fx)\n",
        int(controller.activeSession()->blockedPackageNames.size()), refresh, static_cast<long long>(made), sessionApps,
        bare, refresh / bare);
    std::fflush(stdout);
}

} // namespace

int main(int argc, char **argv)
{
    qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    QTemporaryDir root;
    AppPaths::setTestRoot(root.path());
    await(StorageService::instance().init());
    QWidget window;
    window.resize(400, 860);
    window.show();
    runningFigures(window);
    VorezController::instance().dispose();
    // Before the engine's channel, which the exit would otherwise end after its messenger.
    VorezController::resetForTests();
    NativePlatformService::resetForTests();
    DesktopBlockingChannel::resetForTests();
    StorageService::resetForTests();
    return 0;
}
