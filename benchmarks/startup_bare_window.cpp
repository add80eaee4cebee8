// The yardsticks of the start-up benchmark: the smallest Qt Widgets program that opens one
// window, started and measured exactly as the real program is. With --ticking, one label in the
// window counts down once a second: the least that a window showing a running countdown does.
#include <QApplication>
#include <QLabel>
#include <QTimer>
#include <QVBoxLayout>
#include <QWidget>

int main(int argc, char **argv)
{
    QApplication app(argc, argv);
    QWidget window;
    window.setWindowTitle(QStringLiteral("Bare Qt window"));
    // The size the program's main window takes on the benchmark's 1440 x 900 screen.
    window.resize(1280, 852);
    QTimer tick;
    if (QApplication::arguments().contains(QStringLiteral("--ticking"))) {
        auto *countdown = new QLabel(QStringLiteral("120:00"));
        countdown->setAlignment(Qt::AlignCenter);
        (new QVBoxLayout(&window))->addWidget(countdown);
        // Held by the slot itself: this block ends long before the first tick.
        QObject::connect(&tick, &QTimer::timeout, countdown, [countdown, left = 120 * 60]() mutable {
            left = left > 0 ? left - 1 : 0;
            countdown->setText(QStringLiteral("%1:%2")
                                   .arg(left / 60, 2, 10, QLatin1Char('0'))
                                   .arg(left % 60, 2, 10, QLatin1Char('0')));
        });
        tick.start(1000);
    }
    window.show();
    return QApplication::exec();
}
