#include "main_window.h"

#include "host_geometry.h"

#include <QCloseEvent>
#include <QGuiApplication>
#include <QScreen>

MainWindow::MainWindow(QWidget *parent)
    : QWidget(parent)
{
    setObjectName(QStringLiteral("main_window"));
    setWindowTitle(title);
    setMinimumSize(minimumWidth, minimumHeight);
    // The native window exists from here on, so its id is fixed before anyone reads it.
    winId();
}

void MainWindow::placeOnPrimaryScreen()
{
    const QScreen *screen = QGuiApplication::primaryScreen();
    if (!screen)
        return;
    // Qt's geometry is in logical pixels already.
    const QRect area = screen->availableGeometry();
    const ScreenRect placement = hostGeometry::mainPlacement({area.x(), area.y(), area.width(), area.height()}, 1.0);
    setGeometry(placement.x, placement.y, placement.width, placement.height);
}

void MainWindow::closeEvent(QCloseEvent *event)
{
    if (!onCloseRequested || onCloseRequested())
        event->accept();
    else
        event->ignore();
}
