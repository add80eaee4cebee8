#pragma once

#include <QStringList>
#include <string>
#include <vector>

// Texts as standard strings, so a failed comparison prints them readably.
inline std::vector<std::string> stdStrings(const QStringList &texts)
{
    std::vector<std::string> result;
    for (const QString &text : texts) {
        result.push_back(text.toStdString());
    }
    return result;
}
