/*
 * Looks up and edits headers by linear search, ignoring case in names, so "Accept" and "accept"
 * are the same header.
 */
#include "services/http_headers.h"

namespace http_headers {

std::optional<QString> value(const HttpHeaders &headers, const QString &name)
{
    for (const auto &[key, text] : headers) {
        if (key.compare(name, Qt::CaseInsensitive) == 0)
            return text;
    }
    return std::nullopt;
}

void set(HttpHeaders &headers, const QString &name, const QString &value)
{
    for (auto &entry : headers) {
        if (entry.first.compare(name, Qt::CaseInsensitive) == 0) {
            entry.second = value;
            return;
        }
    }
    headers.append({name, value});
}

// Drops every header of that name, whereas set changes only the first, which is also the one value
// returns.
bool remove(HttpHeaders &headers, const QString &name)
{
    return headers.removeIf([&](const auto &entry) { return entry.first.compare(name, Qt::CaseInsensitive) == 0; }) > 0;
}

} // namespace http_headers
