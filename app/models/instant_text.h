#pragma once

#include <optional>
#include <QDateTime>
#include <QString>

// Local date and time as ISO-8601 text without a zone suffix, e.g. 2025-03-07T09:05:00.000.
QString toInstantText(const QDateTime &when);

// Reads ISO-8601 date or date-time text: "T" or a blank between date and time, an optional
// fraction of a second and an optional zone ("Z" or an offset). A value with a zone is
// converted to local time; one without is taken as local. None when the text does not parse.
std::optional<QDateTime> parseInstantText(const QString &text);
