// Runs the engine's quit handling until a signal asks it to stop; prints what it observed.
#include "app_lifecycle.h"
#include "quit_signals.h"

#include <cstdio>
#include <QApplication>

int main(int argc, char **argv)
{
    QApplication app(argc, argv);
    QuitSignals quitSignals;
    QObject::connect(&AppLifecycle::instance(), &AppLifecycle::aboutToQuit, &app, [] {
        std::puts("about to quit");
        std::fflush(stdout);
    });
    std::puts("ready");
    std::fflush(stdout);
    const int code = QApplication::exec();
    std::puts("loop ended");
    return code;
}
