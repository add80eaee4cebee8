/*
 * Converts channel values to JSON and back, recursing through lists and maps. A kind without a
 * counterpart becomes the empty value in one direction and null in the other, so a conversion
 * never stops halfway through a document.
 */
#include "platform/encodable_json.h"

EncodableValue encodableFromJson(const Json &value)
{
    switch (value.type()) {
    case Json::value_t::boolean:
        return value.get<bool>();
    case Json::value_t::number_integer:
        return value.get<qint64>();
    case Json::value_t::number_unsigned:
        return qint64(value.get<quint64>());
    case Json::value_t::number_float:
        return value.get<double>();
    case Json::value_t::string:
        return json::qstr(value.get<std::string>());
    case Json::value_t::array: {
        EncodableList list;
        for (const Json &element : value)
            list.push_back(encodableFromJson(element));
        return list;
    }
    case Json::value_t::object: {
        EncodableMap map;
        for (const auto &[key, element] : value.items())
            map.insert(json::qstr(key), encodableFromJson(element));
        return map;
    }
    // JSON null lands here and becomes the empty channel value.
    default:
        return {};
    }
}

Json jsonFromEncodable(const EncodableValue &value)
{
    using Kind = EncodableValue::Kind;
    switch (value.kind()) {
    case Kind::Bool:
        return *value.asBool();
    // Both widths go through asInt, so the JSON no longer shows which one the channel value had.
    case Kind::Int32:
    case Kind::Int64:
        return *value.asInt();
    case Kind::Double:
        return *value.asDouble();
    case Kind::String:
        return json::str(*value.asString());
    case Kind::List: {
        Json list = Json::array();
        // An item without a JSON form is stored as null, not skipped, so the other items keep
        // their positions.
        for (const EncodableValue &item : *value.asList())
            list.push_back(jsonFromEncodable(item));
        return list;
    }
    case Kind::Map: {
        Json map = Json::object();
        for (const auto &[key, item] : *value.asMap()) {
            if (const std::optional<QString> text = key.asString())
                map[json::str(*text)] = jsonFromEncodable(item);
        }
        return map;
    }
    default:
        return nullptr;
    }
}
