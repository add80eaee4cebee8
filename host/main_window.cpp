#include "main_window.h"

MainWindow::MainWindow(QWidget *parent)
    : QWidget(parent)
{
    setObjectName(QStringLiteral("main_window"));
    setWindowTitle(title);
    resize(1280, 800);
    setMinimumSize(960, 600);
}
