#pragma once

#include <QByteArray>
#include <QFile>
#include <QList>

// What this process, or the one of that number, holds in memory now (its resident set), in bytes;
// 0 where it cannot be read. Header-only, so the benchmarks read it the same way without linking
// the tests' support library.
inline qint64 residentBytes(qint64 pid = 0)
{
    QFile status(pid > 0 ? QStringLiteral("/proc/%1/status").arg(pid) : QStringLiteral("/proc/self/status"));
    if (!status.open(QIODevice::ReadOnly))
        return 0;
    for (const QByteArray &line : status.readAll().split('\n'))
        if (line.startsWith("VmRSS:"))
            return line.mid(6).trimmed().split(' ').first().toLongLong() * 1024;
    return 0;
}
