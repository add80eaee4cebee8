#pragma once

#include <bit>
#include <cstring>
#include <optional>
#include <QHashFunctions>
#include <QList>
#include <QString>
#include <utility>
#include <vector>

// The hash a RecordMap files an id under. A load hashes every id up to three times, and Qt's string
// hash took several times longer there than these few multiplications, which mix short ids well.
// Seeded as Qt's is, so that ids cannot be chosen to collide.
inline std::size_t recordIdHash(QStringView id)
{
    const char16_t *p = reinterpret_cast<const char16_t *>(id.utf16());
    size_t n = size_t(id.size());
    quint64 h = 0x9E3779B97F4A7C15ull ^ n ^ quint64(QHashSeed::globalSeed());
    for (; n >= 4; p += 4, n -= 4) {
        quint64 w;
        std::memcpy(&w, p, 8);
        h = (h ^ w) * 0xff51afd7ed558ccdull;
        h ^= h >> 32;
    }
    for (; n; ++p, --n)
        h = (h ^ *p) * 0xff51afd7ed558ccdull;
    h ^= h >> 29;
    h *= 0xc4ceb9fe1a85ec53ull;
    return h ^ (h >> 32);
}

// A record's id: its member id, unless the record's type gives a recordIdOf of its own.
template <typename Record> const QString &recordIdOf(const Record &record)
{
    return record.id;
}

// Records keyed by their id, iterated in insertion order: a new record goes to the end, a
// replaced one keeps its place.
template <typename Record> class RecordMap
{
public:
    const Record *find(const QString &id) const
    {
        const qsizetype key = keyOf(id, recordIdHash(id));
        return key < 0 ? nullptr : &*m_slots[size_t(m_keys[size_t(key)].at)];
    }
    Record *find(const QString &id) { return const_cast<Record *>(std::as_const(*this).find(id)); }
    bool contains(const QString &id) const { return keyOf(id, recordIdHash(id)) >= 0; }
    qsizetype size() const { return m_count; }

    // One look-up of the id, which a load of many records feels.
    void put(Record record)
    {
        const std::size_t hash = recordIdHash(recordIdOf(record));
        if (const qsizetype key = keyOf(recordIdOf(record), hash); key >= 0) {
            m_slots[size_t(m_keys[size_t(key)].at)] = std::move(record);
            return;
        }
        makeRoom(m_count + 1);
        add({hash, qsizetype(m_slots.size())});
        m_slots.emplace_back(std::move(record));
    }

    // Replaces every record by these, in their order; empty slots hold none. A later record of an
    // id replaces an earlier one in its place, as put does. The hash of each record's id comes
    // worked out, none for an empty slot, such as by the threads that made the records: filing them
    // then reads no record but those that share a hash.
    void adopt(std::vector<std::optional<Record>> slots, const std::vector<std::optional<std::size_t>> &hashes)
    {
        Q_ASSERT(hashes.size() == slots.size());
        m_slots = std::move(slots);
        m_keys.clear();
        m_count = 0;
        m_used = 0;
        makeRoom(qsizetype(m_slots.size()));
        for (std::size_t at = 0; at < m_slots.size(); ++at) {
            if (!hashes[at])
                continue;
            // The record's own id is read only when another shares its hash.
            const auto sameId
                = [this, at](const Record &filed) { return recordIdOf(filed) == recordIdOf(*m_slots[at]); };
            if (const qsizetype key = keyOf(*hashes[at], sameId); key >= 0) {
                m_slots[size_t(m_keys[size_t(key)].at)] = std::move(m_slots[at]);
                m_slots[at].reset();
            } else {
                add({*hashes[at], qsizetype(at)});
            }
        }
    }

    bool remove(const QString &id)
    {
        const qsizetype key = keyOf(id, recordIdHash(id));
        if (key < 0)
            return false;
        m_slots[size_t(m_keys[size_t(key)].at)].reset();
        m_keys[size_t(key)].at = removed;
        --m_count;
        if (m_slots.size() > 64 && qsizetype(m_slots.size()) > 2 * m_count)
            compact();
        return true;
    }

    void clear()
    {
        m_slots.clear();
        m_keys.clear();
        m_count = 0;
        m_used = 0;
    }

    template <typename Fn> void forEach(Fn fn) const { forEachIn(0, places(), fn); }

    // The records' places, some of them empty, in order: threads can share a walk by taking a part
    // of the places each.
    qsizetype places() const { return qsizetype(m_slots.size()); }
    template <typename Fn> void forEachIn(qsizetype first, qsizetype last, Fn fn) const
    {
        for (qsizetype at = first; at < last; ++at) {
            if (const auto &slot = m_slots[size_t(at)])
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
    // Where a record's id is filed. The keys make a table of open addressing, a power of two in
    // size and at most half used: a look-up meets one or two keys, and compares an id only when
    // the hash is the same.
    struct Key
    {
        std::size_t hash = 0;
        qsizetype at = empty; // the record's slot
    };
    static constexpr qsizetype empty = -1;
    static constexpr qsizetype removed = -2; // a look-up goes on past it

    qsizetype keyOf(QStringView id, std::size_t hash) const
    {
        return keyOf(hash, [id](const Record &filed) { return recordIdOf(filed) == id; });
    }
    // sameId(record) tells a filed record of the same hash by its id.
    template <typename SameId> qsizetype keyOf(std::size_t hash, const SameId &sameId) const
    {
        if (m_keys.empty())
            return -1;
        const std::size_t mask = m_keys.size() - 1;
        for (std::size_t key = hash & mask; m_keys[key].at != empty; key = (key + 1) & mask) {
            const Key &each = m_keys[key];
            if (each.at >= 0 && each.hash == hash && sameId(*m_slots[size_t(each.at)]))
                return qsizetype(key);
        }
        return -1;
    }

    // Files an id not filed yet, into a key never used.
    void add(Key filed)
    {
        const std::size_t mask = m_keys.size() - 1;
        std::size_t key = filed.hash & mask;
        while (m_keys[key].at != empty)
            key = (key + 1) & mask;
        m_keys[key] = filed;
        ++m_count;
        ++m_used;
    }

    // Makes room for count ids, count no fewer than those filed; the ids of removed records leave
    // their keys here.
    void makeRoom(qsizetype count)
    {
        Q_ASSERT(count >= m_count);
        if (2 * (count + m_used - m_count) < qsizetype(m_keys.size()))
            return;
        std::vector<Key> keys = std::exchange(m_keys, std::vector<Key>(std::bit_ceil(size_t(count) * 2 + 2)));
        m_count = 0;
        m_used = 0;
        for (const Key &filed : keys) {
            if (filed.at >= 0)
                add(filed);
        }
    }

    void compact()
    {
        std::vector<qsizetype> moved(m_slots.size(), empty);
        std::vector<std::optional<Record>> slots;
        slots.reserve(size_t(m_count));
        for (std::size_t at = 0; at < m_slots.size(); ++at) {
            if (!m_slots[at])
                continue;
            moved[at] = qsizetype(slots.size());
            slots.push_back(std::move(m_slots[at]));
        }
        for (Key &filed : m_keys) {
            if (filed.at >= 0)
                filed.at = moved[size_t(filed.at)];
        }
        m_slots = std::move(slots);
    }

    std::vector<std::optional<Record>> m_slots;
    std::vector<Key> m_keys;
    qsizetype m_count = 0; // the records
    qsizetype m_used = 0; // the keys of records and of removed records
};
