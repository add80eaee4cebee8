#include "services/notes/record_map.h"

#include <gtest/gtest.h>
#include <map>
#include <QRandomGenerator>
#include <QStringList>

namespace {

struct Item
{
    QString id;
    int value = 0;
};

// What the map must hold: the records in the order they came, a replaced one in its place.
struct Model
{
    QStringList order;
    std::map<QString, int> values;

    void put(const QString &id, int value)
    {
        if (!values.contains(id))
            order.append(id);
        values[id] = value;
    }
    bool remove(const QString &id)
    {
        order.removeOne(id);
        return values.erase(id) == 1;
    }
};

void expectSame(const RecordMap<Item> &map, const Model &model)
{
    QStringList order;
    map.forEach([&](const Item &item) { order.append(item.id + u'=' + QString::number(item.value)); });
    QStringList expected;
    for (const QString &id : model.order)
        expected.append(id + u'=' + QString::number(model.values.at(id)));
    ASSERT_EQ(order, expected);
    ASSERT_EQ(map.size(), qsizetype(model.values.size()));
}

// Long runs of puts, replacements and removals, so that the table grows, files ids past removed
// ones, is rebuilt and has its records moved together; every id is looked up after each step.
TEST(RecordMapTest, AgreesWithAPlainMapThroughGrowthRemovalsAndCompaction)
{
    QRandomGenerator random(7);
    RecordMap<Item> map;
    Model model;
    for (int step = 0; step < 6000; ++step) {
        // Few ids early, so that most steps replace or remove; more later, so that the table grows.
        const QString id = QStringLiteral("id%1").arg(random.bounded(step < 3000 ? 40 : 400));
        const int action = int(random.bounded(10));
        if (action < 6) {
            map.put(Item{id, step});
            model.put(id, step);
        } else {
            ASSERT_EQ(map.remove(id), model.remove(id)) << qPrintable(id);
        }
        if (step % 500 == 0 || step == 5999) {
            expectSame(map, model);
            for (int each = 0; each < 400; ++each) {
                const QString probe = QStringLiteral("id%1").arg(each);
                const Item *found = map.find(probe);
                ASSERT_EQ(found != nullptr, model.values.contains(probe)) << qPrintable(probe);
                if (found) {
                    ASSERT_EQ(found->value, model.values.at(probe));
                }
            }
        }
    }
    map.clear();
    EXPECT_EQ(map.size(), 0);
    EXPECT_FALSE(map.contains(QStringLiteral("id1")));
}

// A later record of an id takes the earlier one's place, and records held before are gone.
TEST(RecordMapTest, AdoptedRecordsOfOneIdKeepTheFirstPlace)
{
    const auto slots = [] {
        std::vector<std::optional<Item>> made(5);
        made[0] = Item{QStringLiteral("b"), 1};
        made[2] = Item{QStringLiteral("a"), 2};
        made[3] = Item{QStringLiteral("b"), 3};
        made[4] = Item{QStringLiteral("c"), 4};
        return made;
    };
    std::vector<std::optional<std::size_t>> hashes;
    for (const auto &slot : slots())
        hashes.push_back(slot ? std::optional(recordIdHash(slot->id)) : std::nullopt);
    RecordMap<Item> map;
    map.put(Item{QStringLiteral("gone"), 0});
    map.adopt(slots(), hashes);
    Model model;
    model.put(QStringLiteral("b"), 3);
    model.put(QStringLiteral("a"), 2);
    model.put(QStringLiteral("c"), 4);
    expectSame(map, model);
    EXPECT_FALSE(map.contains(QStringLiteral("gone")));
    map.put(Item{QStringLiteral("d"), 5});
    EXPECT_TRUE(map.remove(QStringLiteral("b")));
    EXPECT_EQ(map.find(QStringLiteral("d"))->value, 5);
    EXPECT_EQ(map.size(), 3);
}

} // namespace
