// Writes the settings store in a loop until killed; the crash-safety test kills it mid-write.
#include "app_paths.h"
#include "storage/settings_store.h"

#include <cstdio>
#include <QCoreApplication>
#include <QCoro/QCoroTask>

int main(int argc, char **argv)
{
    QCoreApplication app(argc, argv);
    if (argc < 2)
        return 2;
    AppPaths::setTestRoot(QString::fromLocal8Bit(argv[1]));
    const QString filler(4096, u'x');
    auto body = [&]() -> QCoro::Task<void> {
        for (int i = 0;; ++i) {
            co_await SettingsStore::instance().setString(QStringLiteral("counter"), QString::number(i) + filler);
            if (i == 0) {
                std::puts("started");
                std::fflush(stdout);
            }
        }
    };
    auto loop = body();
    return app.exec();
}
