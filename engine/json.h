#pragma once

#include <nlohmann/json.hpp>
#include <optional>
#include <QString>
#include <QStringList>

// Every stored or sent JSON value keeps the key order its writer chose.
using Json = nlohmann::ordered_json;

namespace json {

inline std::string str(const QString &text)
{
    return text.toStdString();
}
inline QString qstr(const std::string &text)
{
    return QString::fromStdString(text);
}

// Total readers: a missing or malformed member gives the fallback.
const Json *member(const Json &object, std::string_view key);
QString readString(const Json &object, std::string_view key, const QString &fallback = {});
std::optional<QString> readOptString(const Json &object, std::string_view key);
bool readBool(const Json &object, std::string_view key, bool fallback = false);
std::optional<bool> readOptBool(const Json &object, std::string_view key);
// Integers also accept a whole-valued double; a fraction gives the fallback.
qint64 readInt(const Json &object, std::string_view key, qint64 fallback = 0);
std::optional<qint64> readOptInt(const Json &object, std::string_view key);
double readDouble(const Json &object, std::string_view key, double fallback = 0.0);
std::optional<double> readOptDouble(const Json &object, std::string_view key);
// Entries that are not strings are skipped.
QStringList readStringList(const Json &object, std::string_view key);

std::optional<qint64> asInt(const Json &value);
std::optional<double> asDouble(const Json &value);
std::optional<QString> asString(const Json &value);

Json fromStringList(const QStringList &list);
// Parses without throwing; none for malformed text.
std::optional<Json> parse(const QByteArray &text);
std::optional<Json> parse(const QString &text);
QString dump(const Json &value);

} // namespace json
