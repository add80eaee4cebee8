#pragma once

#include <QList>
#include <QString>
#include <utility>

// Counts by name that remember the order in which names were first counted: ties between
// equal counts are broken by that order.
class OrderedCounts
{
public:
    using Entry = std::pair<QString, int>;

    void add(const QString &name, int amount);
    int value(const QString &name) const;
    bool isEmpty() const { return m_entries.isEmpty(); }
    const QList<Entry> &entries() const { return m_entries; }
    bool operator==(const OrderedCounts &) const = default;

private:
    QList<Entry> m_entries;
};
