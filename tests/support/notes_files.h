#pragma once

#include "json.h"

#include <optional>
#include <QByteArray>
#include <QColor>
#include <QSize>
#include <QString>
#include <QStringList>

// Small real-file helpers for the notes tests.
namespace notes_files {

void write(const QString &path, const QByteArray &bytes); // creates missing folders
QByteArray read(const QString &path);
Json readJson(const QString &path);
bool exists(const QString &path);
// Sets a file's or folder's modification time, in microseconds since the epoch, without following links.
void setMtimeUs(const QString &path, qint64 us);
QStringList list(const QString &dir); // sorted names, empty when missing
QByteArray pngOf(QSize size, QColor color); // a picture of one colour

} // namespace notes_files
