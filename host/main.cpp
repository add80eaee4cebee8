#include "engine.h"
#include "main_window.h"

#include <QCoreApplication>

int main(int argc, char **argv)
{
    Engine engine(argc, argv);
    MainWindow window;
    if (!engine.startApp(&window))
        return 1;
    if (!QCoreApplication::arguments().contains(QStringLiteral("--minimized")))
        window.show();
    return engine.exec();
}
