#pragma once

#include <optional>
#include <QList>
#include <QPair>
#include <QString>

// Request headers in the order they were added.
using HttpHeaders = QList<QPair<QString, QString>>;

namespace http_headers {

std::optional<QString> value(const HttpHeaders &headers, const QString &name);
// Replaces the first header of that name, or appends one.
void set(HttpHeaders &headers, const QString &name, const QString &value);
// True when a header of that name was there.
bool remove(HttpHeaders &headers, const QString &name);

} // namespace http_headers
