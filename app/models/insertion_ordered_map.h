#pragma once

#include <algorithm>
#include <initializer_list>
#include <optional>
#include <utility>
#include <vector>

// A small map that keeps its keys in the order they first got a value, for stored objects whose
// key order is part of their form. Lookups are linear: these maps hold a few dozen entries.
template <typename K, typename V> class InsertionOrderedMap
{
public:
    using Entry = std::pair<K, V>;
    using const_iterator = typename std::vector<Entry>::const_iterator;

    InsertionOrderedMap() = default;
    InsertionOrderedMap(std::initializer_list<Entry> entries)
    {
        for (const Entry &entry : entries)
            set(entry.first, entry.second);
    }

    // An existing key keeps its place and takes the new value.
    void set(const K &key, V value)
    {
        if (auto it = findEntry(key); it != m_entries.end())
            it->second = std::move(value);
        else
            m_entries.emplace_back(key, std::move(value));
    }

    const V *find(const K &key) const
    {
        const auto it
            = std::find_if(m_entries.begin(), m_entries.end(), [&](const Entry &e) { return e.first == key; });
        return it == m_entries.end() ? nullptr : &it->second;
    }
    std::optional<V> value(const K &key) const
    {
        const V *found = find(key);
        return found ? std::optional<V>(*found) : std::nullopt;
    }
    bool contains(const K &key) const { return find(key) != nullptr; }

    void remove(const K &key)
    {
        if (auto it = findEntry(key); it != m_entries.end())
            m_entries.erase(it);
    }
    void clear() { m_entries.clear(); }
    bool isEmpty() const { return m_entries.empty(); }
    int size() const { return int(m_entries.size()); }
    const_iterator begin() const { return m_entries.begin(); }
    const_iterator end() const { return m_entries.end(); }

    // Equal maps hold the same entries in the same order.
    bool operator==(const InsertionOrderedMap &) const = default;

private:
    typename std::vector<Entry>::iterator findEntry(const K &key)
    {
        return std::find_if(m_entries.begin(), m_entries.end(), [&](const Entry &e) { return e.first == key; });
    }

    std::vector<Entry> m_entries;
};
