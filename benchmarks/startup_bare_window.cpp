// The yardstick of the start-up benchmark: the smallest Qt Widgets program that opens one
// window, started and measured exactly as the real program is.
#include <QApplication>
#include <QWidget>

int main(int argc, char **argv)
{
    QApplication app(argc, argv);
    QWidget window;
    window.setWindowTitle(QStringLiteral("Bare Qt window"));
    // The size the program's main window takes on the benchmark's 1440 x 900 screen.
    window.resize(1280, 852);
    window.show();
    return QApplication::exec();
}
