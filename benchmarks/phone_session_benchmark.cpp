// The phone form's session views offscreen. The app selection over 1,000 apps: the time of one
// typed letter, beside a QSortFilterProxyModel over the same names in a QListView filtered by the
// same letter. The running-session screen over a session of 60 apps with their own times: one
// per-second refresh beside 60 plain label updates, and the widgets that refresh made (it should
// make none). Prints the median of several runs.
#include "bench_app.h"
#include "bench_mode.h"
#include "bench_support.h"
#include "platform/phone_blocking_stand_in.h"
#include "screens/session/active_vorez_screen.h"
#include "screens/session_setup/select_apps_screen.h"
#include "services/native_platform_service.h"
#include "services/storage_service.h"
#include "state/vorez_controller.h"

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <functional>
#include <QApplication>
#include <QLabel>
#include <QLineEdit>
#include <QListView>
#include <QSortFilterProxyModel>
#include <QStringListModel>
#include <QVBoxLayout>

namespace {

// Both sizes stay above phoneSessionApps: runningFigures takes the apps at indexes 0 to 59 with
// at(), which needs each index to exist.
const int phoneAppCount = benchScaled(1'000, 80);
const int phoneRuns = benchScaled(15, 1);
constexpr int phoneSessionApps = 60;

// The index is the only source of digits in a name or package, so the typed "7" matches just the
// apps whose index contains a 7: 271 of 1,000, or 17 of 80. Changing the wording of the names can
// change how much work the filter does.
QList<AppInfo> phoneApps()
{
    static const QStringList categories{
        QStringLiteral("Social Media"), QStringLiteral("Video"), QStringLiteral("Gaming"), QStringLiteral("Tools")};
    QList<AppInfo> apps;
    for (int i = 0; i < phoneAppCount; ++i) {
        const QString package = QStringLiteral("com.example.app%1").arg(i);
        apps.append({.id = package,
            .name = QStringLiteral("App %1 reader").arg(i),
            .packageName = package,
            .category = categories.at(i % categories.size())});
    }
    return apps;
}

// Both halves filter names taken from the same controller, and each view is deleted before the
// next is built, so the window never lays out or paints two of them during a measurement.
void selectAppsFigures(QWidget &window)
{
    VorezController &controller = VorezController::instance();
    auto *screen = new SelectAppsScreen(controller, &window);
    screen->resize(window.size());
    screen->show();
    QApplication::processEvents();
    // The lookup goes by object name and gives null when no child carries it, so this string has
    // to follow any renaming of the search field in the screen.
    QLineEdit *field = screen->findChild<QLineEdit *>(QStringLiteral("select_apps_search"));
    // QLineEdit reports a change only when the text differs, so the field is cleared between runs;
    // otherwise the second "7" would filter nothing.
    const double typed = framedMedian(
        phoneRuns, [&] { field->setText(QStringLiteral("7")); }, [&] { field->clear(); });
    delete screen;

    QStringList names;
    for (const AppInfo &app : controller.apps())
        names.append(app.name);
    QStringListModel model(names);
    QSortFilterProxyModel proxy;
    proxy.setSourceModel(&model);
    proxy.setFilterCaseSensitivity(Qt::CaseInsensitive);
    auto *list = new QListView(&window);
    list->setModel(&proxy);
    list->resize(window.size());
    list->show();
    const double bare = framedMedian(
        phoneRuns, [&] { proxy.setFilterFixedString(QStringLiteral("7")); },
        [&] { proxy.setFilterFixedString(QString()); });
    delete list;
    std::printf("SelectAppsScreen, %d apps: one typed letter %.2f ms (QSortFilterProxyModel in a QListView %.2f ms, "
                "%.1fx)\n",
        int(controller.apps().size()), typed, bare, typed / bare);
    std::fflush(stdout);
}

// Needs the controller's apps loaded and leaves its session running. Half the apps start with the
// session at 120; the other 30 join one by one with lengths 10 to 39, since i runs from 30 to 59
// and 20 is taken off.
void runningFigures(QWidget &window)
{
    VorezController &controller = VorezController::instance();
    QStringList first;
    for (int i = 0; i < phoneSessionApps / 2; ++i)
        first.append(controller.apps().at(i).packageName);
    runUntilDone(controller.startSession(VorezActivityType::deepWork, first, 120, VorezMode::normal), 5000);
    // Added later for shorter times: the apps no longer share one end, so each gets a dot and a bar.
    for (int i = phoneSessionApps / 2; i < phoneSessionApps; ++i) {
        auto adding = controller.addAppsToSession({controller.apps().at(i).packageName}, i - 20);
        runUntilDone(std::move(adding), 5000);
    }
    auto *screen = new ActiveVorezScreen(controller, {}, &window);
    screen->resize(window.size());
    screen->show();
    QApplication::processEvents();
    // Counted after the events above have run, so widgets made while the screen is first shown are
    // not charged to the refresh.
    const qsizetype widgetsBefore = screen->findChildren<QWidget *>().size();
    // Raising the signal by hand gives the screen its notice at once, with no wait for a real
    // second to pass.
    const double refresh = framedMedian(
        phoneRuns, [&] { Q_EMIT controller.changed(); }, [] {});
    // The difference spans all the timed refreshes together, not a single one.
    const qsizetype made = screen->findChildren<QWidget *>().size() - widgetsBefore;
    delete screen;

    auto *labels = new QWidget(&window);
    auto *column = new QVBoxLayout(labels);
    // These pointers only borrow the labels: the layout hands them to the parent widget, whose
    // deletion frees them.
    QList<QLabel *> plain;
    for (int i = 0; i < phoneSessionApps; ++i) {
        plain.append(new QLabel(QStringLiteral("00:00")));
        column->addWidget(plain.last());
    }
    labels->resize(window.size());
    labels->show();
    // Kept outside the callback so that every run writes a new text, the first being 00:01; a
    // label given the text it already has would have nothing to redo.
    int second = 0;
    const double bare = framedMedian(
        phoneRuns,
        [&] {
            ++second;
            const QString text = QStringLiteral("%1:%2")
                                     .arg(second / 60, 2, 10, QLatin1Char('0'))
                                     .arg(second % 60, 2, 10, QLatin1Char('0'));
            for (QLabel *label : plain)
                label->setText(text);
        },
        [] {});
    delete labels;
    // The app count comes from the live session rather than the constant, so the line shows
    // whether every added app was really taken in.
    std::printf("ActiveVorezScreen, %d apps with their own times: one refresh %.3f ms, %lld widgets made "
                "(%d plain label updates %.3f ms, %.1fx)\n",
        int(controller.activeSession()->blockedPackageNames.size()), refresh, static_cast<long long>(made),
        phoneSessionApps, bare, refresh / bare);
    std::fflush(stdout);
}

} // namespace

int main(int argc, char **argv)
{
    BenchApp bench(argc, argv, std::nullopt);
    runUntilDone(StorageService::instance().init(), 5000);
    // The apps are stored before the controller starts, because both measurements read them back
    // through it.
    runUntilDone(StorageService::instance().saveApps(phoneApps()), 5000);
    runUntilDone(VorezController::instance().init(), 5000);
    QWidget window;
    window.resize(400, 860);
    window.show();
    // Runs before the session exists, so the selection is timed without one.
    selectAppsFigures(window);
    runningFigures(window);
    // Both screens are already deleted here, so neither is left listening to the controller when
    // it goes.
    VorezController::instance().dispose();
    // Before the engine's channel, which the exit would otherwise end after its messenger.
    VorezController::resetForTests();
    NativePlatformService::resetForTests();
    PhoneBlockingStandIn::resetForTests();
    StorageService::resetForTests();
    return 0;
}
