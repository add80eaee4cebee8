/*
 * Looks up a call's arguments by name. The constructor asks once for the map; the readers go
 * through find, which gives null both for a missing entry and for arguments that are no map, and
 * then check the entry's kind. The arguments are held by reference and must outlive the object.
 */
#include "channel_arguments.h"

ChannelArguments::ChannelArguments(const EncodableValue &arguments)
    : m_value(arguments)
    , m_map(arguments.asMap())
{ }

const EncodableValue *ChannelArguments::find(QStringView name) const
{
    return m_map ? m_map->find(name) : nullptr;
}

std::optional<bool> ChannelArguments::optBool(QStringView name) const
{
    const EncodableValue *value = find(name);
    return value ? value->asBool() : std::nullopt;
}

std::optional<QString> ChannelArguments::optString(QStringView name) const
{
    const EncodableValue *value = find(name);
    return value ? value->asString() : std::nullopt;
}

double ChannelArguments::readNumber(QStringView name, double fallback) const
{
    const EncodableValue *value = find(name);
    return value ? value->asDouble().value_or(fallback) : fallback;
}

int ChannelArguments::readInt32(QStringView name, int fallback) const
{
    const EncodableValue *value = find(name);
    // A 64-bit integer gives the fallback even when its value would fit.
    return value && value->kind() == EncodableValue::Kind::Int32 ? int(*value->asInt()) : fallback;
}

Platform::WindowId ChannelArguments::readWindowHandle() const
{
    const EncodableValue *value = find(u"hwnd");
    return value && value->isInt() ? static_cast<Platform::WindowId>(*value->asInt()) : 0;
}

const EncodableMap *ChannelArguments::readMap(QStringView name) const
{
    const EncodableValue *value = find(name);
    return value ? value->asMap() : nullptr;
}
