#pragma once

#include <functional>
#include <QString>
#include <QStringList>

// The one debug log: plain lines without levels, worded by their callers.
void debugLog(const QString &line);

class DebugLog final
{
public:
    // Appends lines to a file in the data folder as well, rotating it past maxBytes.
    static void enableFile(const QString &path, qint64 maxBytes = 2 * 1024 * 1024);
    static void disableFile();
    // Test hook: every line also goes to the sink; an empty function removes it.
    static void setSink(std::function<void(const QString &)> sink);
};
