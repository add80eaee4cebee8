#pragma once

#include <initializer_list>
#include <QStringView>
#include <utility>
#include <vector>

class EncodableValue;

// A map of the codec: entries keep the order in which they were inserted or decoded, so a value
// encodes to the same bytes it came from. Maps are small; lookup is a linear scan.
class EncodableMap
{
public:
    using Entry = std::pair<EncodableValue, EncodableValue>;
    using const_iterator = std::vector<Entry>::const_iterator;

    EncodableMap();
    EncodableMap(std::initializer_list<Entry> entries);
    EncodableMap(const EncodableMap &other);
    EncodableMap(EncodableMap &&other) noexcept;
    EncodableMap &operator=(const EncodableMap &other);
    EncodableMap &operator=(EncodableMap &&other) noexcept;
    ~EncodableMap();

    // An existing key keeps its place and takes the new value; a new key is appended.
    void insert(EncodableValue key, EncodableValue value);
    // Adds an entry without looking for its key: the codec keeps a message's entries as they came.
    void append(EncodableValue key, EncodableValue value);
    const EncodableValue *find(const EncodableValue &key) const;
    // The entry whose key is the string kind with this text.
    const EncodableValue *find(QStringView key) const;
    bool contains(QStringView key) const { return find(key) != nullptr; }

    // Defined where EncodableValue is complete: the entry type needs it.
    std::size_t size() const;
    bool isEmpty() const;
    const_iterator begin() const;
    const_iterator end() const;

    // Two maps are equal when they hold the same entries, each matched to its own entry of the
    // other, in any order; a repeated key counts once per entry.
    bool operator==(const EncodableMap &other) const;

private:
    std::vector<Entry> m_entries;
};
