/*
 * Stores entries in a plain vector and searches it from the front. insert() keeps keys unique
 * among the entries it adds to, while append() skips the search and can leave a key repeated,
 * which lookup and comparison have to allow for.
 */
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
    // Going through insert() settles repeated keys: {a:1, b:2, a:3} becomes {a:3, b:2}.
    for (const Entry &entry : entries)
        insert(entry.first, entry.second);
}

void EncodableMap::insert(EncodableValue key, EncodableValue value)
{
    for (Entry &entry : m_entries) {
        // Keys compare by kind as well as value, so a 32-bit 1 and a 64-bit 1 are two different
        // keys.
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
        // When a key is repeated, the first entry wins.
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

std::size_t EncodableMap::size() const
{
    return m_entries.size();
}

bool EncodableMap::isEmpty() const
{
    return m_entries.empty();
}

EncodableMap::const_iterator EncodableMap::begin() const
{
    return m_entries.begin();
}

EncodableMap::const_iterator EncodableMap::end() const
{
    return m_entries.end();
}

bool EncodableMap::operator==(const EncodableMap &other) const
{
    if (m_entries.size() != other.m_entries.size())
        return false;
    // Decoded maps may repeat a key: each entry takes a partner of its own, so equality stays
    // symmetric.
    std::vector<bool> taken(other.m_entries.size(), false);
    for (const Entry &entry : m_entries) {
        std::size_t i = 0;
        // Comparing [a:1, a:1] with [a:1, b:2], the first entry takes place 0; the second finds 0
        // taken and 1 different, so i reaches 2 and the maps differ. The search is quadratic in
        // the worst case.
        while (i < taken.size() && (taken[i] || !(other.m_entries[i] == entry)))
            ++i;
        if (i == taken.size())
            return false;
        taken[i] = true;
    }
    return true;
}
