// The settings store's file reader on any file content: it loads what it can read (or sets the
// file aside) and every key it holds reads back.
#include "app_paths.h"
#include "storage/settings_store.h"

#include <cstdint>
#include <cstdlib>
#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QTemporaryDir>

namespace {

QTemporaryDir &dataRoot()
{
    static QTemporaryDir root;
    return root;
}

} // namespace

extern "C" int LLVMFuzzerInitialize(int *argc, char ***argv)
{
    static QCoreApplication app(*argc, *argv);
    if (!dataRoot().isValid())
        std::abort();
    AppPaths::setTestRoot(dataRoot().path());
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t *data, std::size_t size)
{
    const QString path = AppPaths::dataDir() + u'/' + SettingsStore::fileName;
    // A file the reader could not parse is renamed aside; only the current one matters.
    QDir(AppPaths::dataDir()).removeRecursively();
    QDir().mkpath(AppPaths::dataDir());
    QFile file(path);
    if (!file.open(QIODevice::WriteOnly)
        || file.write(reinterpret_cast<const char *>(data), qint64(size)) != qint64(size))
        std::abort();
    file.close();

    SettingsStore::resetForTests();
    const SettingsStore &store = SettingsStore::instance();
    for (const QString &key : store.keys()) {
        if (!store.contains(key) || (!store.getString(key) && !store.getStringList(key)))
            std::abort();
    }
    return 0;
}
