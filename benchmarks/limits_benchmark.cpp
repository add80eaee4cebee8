// The one-program picker over 2,000 programs offscreen: the time of one typed character and of
// clearing the field, beside a bare QListWidget of the same names filtered with setHidden; and
// the cost of one state notification with the pause screen over 100 gated programs. Prints the
// median of several runs.
#include "bench_app.h"
#include "bench_mode.h"
#include "bench_support.h"
#include "channels/binary_messenger.h"
#include "navigation/navigator.h"
#include "platform/desktop/desktop_blocking_channel.h"
#include "screens/limits/open_pause_screen.h"
#include "services/native_platform_service.h"
#include "services/storage_service.h"
#include "state/vorez_controller.h"
#include "widgets/blocking/app_picker_sheet.h"

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <functional>
#include <QApplication>
#include <QLineEdit>
#include <QListWidget>

namespace {

const int programCount = benchScaled(2'000, 50);
const int gatedCount = benchScaled(100, 5);
const int runs = benchScaled(15, 1);

// Ids and names differ only by the number, so a query of digits decides how many programs match.
// Of 2,000 names, "1" matches 1,271 and "17" matches 139, such as "Program 117 tool".
QList<AppInfo> programs()
{
    QList<AppInfo> apps;
    for (int i = 0; i < programCount; ++i) {
        const QString id = QStringLiteral("program%1.exe").arg(i);
        apps.append({.id = id, .name = QStringLiteral("Program %1 tool").arg(i), .packageName = id});
    }
    return apps;
}

// Times the picker first and the plain list second in the same window, with the same names and the
// same pairs of queries, so the printed ratios compare like with like.
void pickerFigures(QWidget &window)
{
    const QList<AppInfo> apps = programs();
    auto *navigator = new Navigator(&window);
    navigator->resize(window.size());
    navigator->setHome(new QWidget);
    auto picking = AppPickerSheet::show(navigator->routes().first()->content(), apps);
    QApplication::processEvents();
    // The sheet sits somewhere below the navigator, itself a child of the window, so the recursive
    // search from the window finds it.
    auto *sheet = window.findChild<AppPickerSheet *>();
    QLineEdit *field = sheet->searchField();
    // The second callable puts "1" back. Without it the field would already hold "17" after the
    // first run, and setting the same text again signals no change.
    const double typed = framedMedian(
        runs, [&] { field->setText(QStringLiteral("17")); }, [&] { field->setText(QStringLiteral("1")); });
    // The costly direction: with 2,000 programs the matches go from 139 back to the full list.
    const double cleared = framedMedian(
        runs, [&] { field->clear(); }, [&] { field->setText(QStringLiteral("17")); });
    navigator->pop();
    QApplication::processEvents();

    auto *list = new QListWidget(&window);
    list->resize(window.size());
    for (const AppInfo &app : apps)
        list->addItem(app.name);
    // A child added to a window that is already visible stays hidden until it is shown itself.
    list->show();
    // Only the item's text is lowercased, so the query must already be lowercase. An empty query
    // is contained in every text and so unhides all rows.
    const auto filter = [list](const QString &query) {
        for (int row = 0; row < list->count(); ++row)
            list->item(row)->setHidden(!list->item(row)->text().toLower().contains(query));
    };
    const double bareTyped = framedMedian(
        runs, [&] { filter(QStringLiteral("17")); }, [&] { filter(QStringLiteral("1")); });
    const double bareCleared = framedMedian(
        runs, [&] { filter(QString()); }, [&] { filter(QStringLiteral("17")); });
    delete list;
    std::printf("AppPickerSheet, %d programs: typed character %.2f ms (bare QListWidget %.2f ms, %.1fx), "
                "cleared field %.2f ms (bare %.2f ms, %.1fx)\n",
        programCount, typed, bareTyped, typed / bareTyped, cleared, bareCleared, cleared / bareCleared);
    std::fflush(stdout);
}

void pauseFigures(QWidget &window)
{
    VorezController &controller = VorezController::instance();
    for (int i = 0; i < gatedCount; ++i) {
        const QString id = QStringLiteral("gated%1.exe").arg(i);
        runUntilDone(controller.saveGatedApp({.packageName = id, .appName = QStringLiteral("Gated %1").arg(i)}), 3000);
    }
    auto *screen = new OpenPauseScreen(controller, &window);
    screen->resize(window.size());
    screen->show();
    QApplication::processEvents();
    // The signal is emitted with no change of state behind it, so there is nothing to undo between
    // runs.
    const double notified = framedMedian(
        runs, [&] { Q_EMIT controller.changed(); }, [] {});
    // Prints the number the controller holds rather than the number asked for.
    std::printf(
        "OpenPauseScreen, %d gated programs: one notification %.3f ms\n", int(controller.gatedApps().size()), notified);
    // The screen was built on the controller, so it goes before main resets that.
    delete screen;
}

} // namespace

int main(int argc, char **argv)
{
    BenchApp bench(argc, argv, PlatformCaps::hostOs());
    runUntilDone(StorageService::instance().init());
    QWidget window;
    window.resize(900, 760);
    window.show();
    pickerFigures(window);
    pauseFigures(window);
    VorezController::instance().dispose();
    // No host answers here: the enforcement tick's last call would stay suspended past the exit.
    BinaryMessenger::closeLink();
    QApplication::processEvents();
    // Before the engine's channel, which the exit would otherwise end after its messenger.
    VorezController::resetForTests();
    NativePlatformService::resetForTests();
    DesktopBlockingChannel::resetForTests();
    // Storage was started first and is reset last, after the controller and the platform services.
    StorageService::resetForTests();
    return 0;
}
