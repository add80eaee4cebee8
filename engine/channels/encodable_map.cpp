#include "encodable_map.h"

#include "encodable_value.h"

EncodableMap::EncodableMap() = default;
EncodableMap::EncodableMap(const EncodableMap &other) = default;
EncodableMap::EncodableMap(EncodableMap &&other) noexcept = default;
EncodableMap &EncodableMap::operator=(const EncodableMap &other) = default;
EncodableMap &EncodableMap::operator=(EncodableMap &&other) noexcept = default;
EncodableMap::~EncodableMap() = default;

EncodableMap::EncodableMap(std::initializer_list<Entry> entries)
{
    m_entries.reserve(entries.size());
    for (const Entry &entry : entries)
        insert(entry.first, entry.second);
}

void EncodableMap::insert(EncodableValue key, EncodableValue value)
{
    for (Entry &entry : m_entries) {
        if (entry.first == key) {
            entry.second = std::move(value);
            return;
        }
    }
    append(std::move(key), std::move(value));
}

void EncodableMap::append(EncodableValue key, EncodableValue value)
{
    m_entries.emplace_back(std::move(key), std::move(value));
}

const EncodableValue *EncodableMap::find(const EncodableValue &key) const
{
    for (const Entry &entry : m_entries) {
        if (entry.first == key)
            return &entry.second;
    }
    return nullptr;
}

const EncodableValue *EncodableMap::find(QStringView key) const
{
    for (const Entry &entry : m_entries) {
        const QString *text = entry.first.getIf<QString>();
        if (text && *text == key)
            return &entry.second;
    }
    return nullptr;
}

bool EncodableMap::operator==(const EncodableMap &other) const
{
    if (m_entries.size() != other.m_entries.size())
        return false;
    for (const Entry &entry : m_entries) {
        const EncodableValue *match = other.find(entry.first);
        if (!match || !(*match == entry.second))
            return false;
    }
    return true;
}
