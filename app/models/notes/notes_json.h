#pragma once

#include "json.h"

#include <optional>
#include <QString>

// Readers shared by the notes records. Missing values and null give defaults; a value of the
// wrong type throws NotesReadError, so a damaged record is never repaired silently.
namespace notes_json {

// The integer part of a number (truncated toward zero); missing or null gives the fallback.
qint64 integer(const Json &object, std::string_view key, qint64 fallback = 0);
std::optional<qint64> optInteger(const Json &object, std::string_view key);
// As optInteger, also refusing values outside 32 bits.
std::optional<int> optInt32(const Json &object, std::string_view key);
int int32(const Json &object, std::string_view key, int fallback = 0);

std::optional<QString> optText(const Json &object, std::string_view key);
QString text(const Json &object, std::string_view key, const QString &fallback = {});
bool boolean(const Json &object, std::string_view key, bool fallback = false);

// Throws unless the value is an object.
void requireObject(const Json &value, std::string_view record);
// A text member that must be present.
QString requiredText(const Json &object, std::string_view key);

void putOpt(Json &object, const char *key, const std::optional<QString> &value);
void putOpt(Json &object, const char *key, const std::optional<qint64> &value);
void putOpt(Json &object, const char *key, const std::optional<int> &value);

} // namespace notes_json
