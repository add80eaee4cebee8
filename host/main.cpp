/*
 * Runs the host from start to exit. A process that fails to become the single instance sends a
 * show request and ends. Otherwise the window, the bridge and the two channels are built first,
 * then the app starts, and the tray and event loop come last.
 */
#include "channels/binary_messenger.h"
#include "desktop_bridge.h"
#include "desktop_channel.h"
#include "engine.h"
#include "main_window.h"
#include "single_instance.h"
#include "ui_channel.h"
#include "x11_platform.h"

#include <QCoreApplication>

int main(int argc, char **argv)
{
    Engine engine(argc, argv);
    const bool startHidden = QCoreApplication::arguments().mid(1).join(u' ').contains(QStringLiteral("--minimized"));

    SingleInstance instance;
    if (!instance.acquire()) {
        // The second start only brings the first forward; its own arguments are ignored.
        instance.sendToFirst(SingleInstance::showRequest);
        return 0;
    }

    // Locals are destroyed in reverse order, so the channels and bridge go before the platform and
    // window they were built from.
    X11Platform platform;
    MainWindow window;
    window.placeOnPrimaryScreen();
    DesktopBridge bridge(platform, window);
    DesktopChannel desktopChannel(bridge, BinaryMessenger::host());
    UiChannel uiChannel(bridge, BinaryMessenger::host());
    instance.onShowRequested = [&bridge] { bridge.showHostWindow(); };
    instance.onQuitRequested = [&bridge] { bridge.quit(); };
    QObject::connect(&bridge, &DesktopBridge::quitRequested, &bridge, &QCoreApplication::quit);

    if (!engine.startApp(&window))
        return 1;
    if (!startHidden)
        window.show();
    bridge.showTrayAfterFirstFrame();
    return engine.exec();
}
