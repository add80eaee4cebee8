#pragma once

#include <QList>
#include <QString>
#include <QStringList>

#include <utility>

// A map from text to text that keeps its keys in the order they were first added. Wrong options
// are offered in this order, so the order is part of what a question generator produces.
class OrderedTextMap
{
public:
    using Entry = std::pair<QString, QString>;

    // Sets the value; a key already present keeps its place and takes the new value.
    void insert(const QString &key, const QString &value)
    {
        if (Entry *entry = find(key)) {
            entry->second = value;
        } else {
            m_entries.append({key, value});
        }
    }
    // Adds the entry only when the key is new; a key already present keeps its first value.
    void insertIfAbsent(const QString &key, const QString &value)
    {
        if (!contains(key)) {
            m_entries.append({key, value});
        }
    }
    // Adds the entries of the other map whose keys are new here, in the other map's order.
    void insertIfAbsent(const OrderedTextMap &other)
    {
        for (const Entry &entry : other.m_entries) {
            insertIfAbsent(entry.first, entry.second);
        }
    }
    void remove(const QString &key)
    {
        m_entries.removeIf([&key](const Entry &entry) { return entry.first == key; });
    }

    bool contains(const QString &key) const { return find(key) != nullptr; }
    QString value(const QString &key) const
    {
        const Entry *entry = find(key);
        return entry ? entry->second : QString();
    }
    QStringList keys() const
    {
        QStringList keys;
        keys.reserve(m_entries.size());
        for (const Entry &entry : m_entries) {
            keys.append(entry.first);
        }
        return keys;
    }
    const QList<Entry> &entries() const { return m_entries; }
    bool isEmpty() const { return m_entries.isEmpty(); }

    bool operator==(const OrderedTextMap &other) const = default;

private:
    Entry *find(const QString &key)
    {
        for (Entry &entry : m_entries) {
            if (entry.first == key) {
                return &entry;
            }
        }
        return nullptr;
    }
    const Entry *find(const QString &key) const { return const_cast<OrderedTextMap *>(this)->find(key); }

    QList<Entry> m_entries;
};
