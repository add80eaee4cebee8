#pragma once

#include <QCoro/QCoroTask>
#include <QString>

// "fnv64s:" and a signed 64-bit FNV-1a hash, in lower-case hex, of the file's length in decimal
// and its bytes: the whole file up to 2 MiB, else its first and last MiB.
QString fingerprintFileSync(const QString &path);
// The same, computed in a background worker that receives only the path.
QCoro::Task<QString> fingerprintFile(QString path);
