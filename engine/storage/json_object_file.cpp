/*
 * Sorts what lies at the path into four outcomes: absent, impossible to open, a JSON object, or
 * anything else, which is renamed out of the way.
 */
#include "storage/json_object_file.h"

#include "clock.h"

#include <QFile>

JsonObjectRead readJsonObjectFile(const QString &path)
{
    JsonObjectRead read;
    QFile file(path);
    if (!file.exists())
        return read;
    if (!file.open(QIODevice::ReadOnly)) {
        read.openError = file.errorString();
        return read;
    }
    std::optional<Json> document = json::parse(file.readAll());
    file.close();
    if (document && document->is_object()) {
        read.object = std::move(document);
        return read;
    }
    // Valid JSON of another kind, such as an array, ends here too: at clock 5000, a.json becomes
    // a.json.corrupt-5000.
    read.movedAside = path + QStringLiteral(".corrupt-") + QString::number(Clock::nowMs());
    QFile::rename(path, read.movedAside);
    return read;
}
