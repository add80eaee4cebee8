#pragma once

#include <optional>
#include <QHash>
#include <QList>
#include <QString>
#include <vector>

// Records keyed by their id, iterated in insertion order: a new record goes to the end, a
// replaced one keeps its place.
template <typename Record> class RecordMap
{
public:
    const Record *find(const QString &id) const
    {
        const auto it = m_index.constFind(id);
        return it == m_index.cend() ? nullptr : &*m_slots[*it];
    }
    bool contains(const QString &id) const { return m_index.contains(id); }
    qsizetype size() const { return m_index.size(); }

    // One lookup of the id, which a load of many records feels.
    void put(Record record)
    {
        const qsizetype count = m_index.size();
        std::size_t &slot = m_index[record.id];
        if (m_index.size() == count) {
            m_slots[slot] = std::move(record);
            return;
        }
        slot = m_slots.size();
        m_slots.emplace_back(std::move(record));
    }

    // Replaces every record by these, in their order; empty slots hold none. A later record of an
    // id replaces an earlier one in its place, as put does.
    void adopt(std::vector<std::optional<Record>> slots)
    {
        m_slots = std::move(slots);
        m_index.clear();
        m_index.reserve(qsizetype(m_slots.size()));
        for (std::size_t at = 0; at < m_slots.size(); ++at) {
            if (!m_slots[at])
                continue;
            const qsizetype count = m_index.size();
            std::size_t &slot = m_index[m_slots[at]->id];
            if (m_index.size() == count) {
                m_slots[slot] = std::move(m_slots[at]);
                m_slots[at].reset();
            } else {
                slot = at;
            }
        }
    }

    // The same with the index made elsewhere, such as beside the records being made: it maps the id
    // of each record, unique, to its slot, and holds nothing else.
    void adopt(std::vector<std::optional<Record>> slots, QHash<QString, std::size_t> index)
    {
        m_slots = std::move(slots);
        m_index = std::move(index);
    }

    bool remove(const QString &id)
    {
        const auto it = m_index.constFind(id);
        if (it == m_index.cend())
            return false;
        m_slots[*it].reset();
        m_index.erase(it);
        if (m_slots.size() > 64 && qsizetype(m_slots.size()) > 2 * m_index.size())
            compact();
        return true;
    }

    void reserve(qsizetype count)
    {
        m_slots.reserve(size_t(count));
        m_index.reserve(count);
    }

    void clear()
    {
        m_slots.clear();
        m_index.clear();
    }

    template <typename Fn> void forEach(Fn fn) const
    {
        for (const auto &slot : m_slots) {
            if (slot)
                fn(*slot);
        }
    }

    QList<Record> values() const
    {
        QList<Record> out;
        out.reserve(size());
        forEach([&](const Record &record) { out.append(record); });
        return out;
    }

private:
    void compact()
    {
        std::vector<std::optional<Record>> slots;
        slots.reserve(m_index.size());
        for (auto &slot : m_slots) {
            if (!slot)
                continue;
            m_index[slot->id] = slots.size();
            slots.push_back(std::move(slot));
        }
        m_slots = std::move(slots);
    }

    std::vector<std::optional<Record>> m_slots;
    QHash<QString, std::size_t> m_index;
};
