#include "channels/encodable_value.h"
#include "codec_printing.h"

#include <gtest/gtest.h>
#include <type_traits>

using namespace Qt::StringLiterals;

namespace {

// A pointer must not quietly become a boolean, nor an 8-bit literal a value.
static_assert(!std::is_constructible_v<EncodableValue, const char *>);
static_assert(!std::is_convertible_v<int *, EncodableValue>);

TEST(EncodableValue, IntegerWidthsAreDistinctKinds)
{
    EXPECT_EQ(EncodableValue(7).kind(), EncodableValue::Kind::Int32);
    EXPECT_EQ(EncodableValue(qint64(7)).kind(), EncodableValue::Kind::Int32);
    EXPECT_EQ(EncodableValue(qint64(1) << 40).kind(), EncodableValue::Kind::Int64);
    EXPECT_EQ(EncodableValue::int64(7).kind(), EncodableValue::Kind::Int64);
    EXPECT_NE(EncodableValue(7), EncodableValue::int64(7));

    // Readers take either width.
    EXPECT_EQ(EncodableValue(7).asInt(), 7);
    EXPECT_EQ(EncodableValue::int64(qint64(1) << 40).asInt(), qint64(1) << 40);
    EXPECT_EQ(EncodableValue(7.0).asInt(), std::nullopt);
    EXPECT_EQ(EncodableValue::int64(3).asDouble(), 3.0);
    EXPECT_EQ(EncodableValue(2.5).asDouble(), 2.5);
    EXPECT_EQ(EncodableValue(u"7").asInt(), std::nullopt);
}

TEST(EncodableValue, ReadersGiveNoneForOtherKinds)
{
    const EncodableValue text = u"é"_s;
    EXPECT_EQ(text.asString(), u"é"_s);
    EXPECT_EQ(text.asBool(), std::nullopt);
    EXPECT_EQ(text.asList(), nullptr);
    EXPECT_EQ(text.asMap(), nullptr);
    EXPECT_EQ(text.find(u"a"), nullptr);
    EXPECT_TRUE(text[u"a"].isNull());
    EXPECT_EQ(EncodableValue(false).asBool(), false);
    EXPECT_EQ(EncodableValue().asString(), std::nullopt);
    EXPECT_TRUE(EncodableValue(nullptr).isNull());

    const EncodableValue list = QStringList{u"a"_s, u"b"_s};
    ASSERT_NE(list.asList(), nullptr);
    EXPECT_EQ(*list.asList(), (EncodableList{u"a", u"b"}));
}

TEST(EncodableValue, MapsLookUpByKeyAndKeepOrder)
{
    EncodableMap map{{u"url", u"https://a"}, {7, true}, {u"n", nullptr}};
    map.insert(u"url"_s, u"https://b"_s);
    map.insert(u"new"_s, 1);

    QStringList order;
    for (const auto &[key, value] : map)
        order.append(key.asString().value_or(u"#"_s));
    EXPECT_EQ(order, (QStringList{u"url"_s, u"#"_s, u"n"_s, u"new"_s}));

    const EncodableValue value = map;
    EXPECT_EQ(value[u"url"].asString(), u"https://b"_s);
    EXPECT_NE(value.find(u"n"), nullptr);
    EXPECT_TRUE(value[u"missing"].isNull());
    EXPECT_EQ(value.find(u"missing"), nullptr);
    ASSERT_NE(map.find(EncodableValue(7)), nullptr);
    EXPECT_EQ(map.find(EncodableValue::int64(7)), nullptr);

    // Equal maps hold the same entries, in any order.
    EXPECT_EQ((EncodableMap{{u"a", 1}, {u"b", 2}}), (EncodableMap{{u"b", 2}, {u"a", 1}}));
    EXPECT_NE((EncodableMap{{u"a", 1}, {u"b", 2}}), (EncodableMap{{u"a", 1}, {u"b", 3}}));
    EXPECT_NE((EncodableMap{{u"a", 1}}), (EncodableMap{{u"a", 1}, {u"b", 2}}));
}

// Maps as the decoder gives them: entries in the order listed, repeated keys kept.
EncodableMap decodedMap(std::initializer_list<EncodableMap::Entry> entries)
{
    EncodableMap map;
    for (const EncodableMap::Entry &entry : entries)
        map.append(entry.first, entry.second);
    return map;
}

TEST(EncodableValue, MapEqualityMatchesEachEntryOnce)
{
    const EncodableValue k = u"k"_s;
    // Maps of one group are equal to each other and to no map of another group.
    const struct
    {
        const char *name;
        EncodableMap map;
        int group;
    } cases[] = {
        {"empty", {}, 0},
        {"a:1", decodedMap({{u"a", 1}}), 1},
        {"a:1 b:2", decodedMap({{u"a", 1}, {u"b", 2}}), 2},
        {"b:2 a:1", decodedMap({{u"b", 2}, {u"a", 1}}), 2},
        {"a:1 b:3", decodedMap({{u"a", 1}, {u"b", 3}}), 3},
        {"k:1 k:1", decodedMap({{k, 1}, {k, 1}}), 4},
        {"k:1 k:2", decodedMap({{k, 1}, {k, 2}}), 5},
        {"k:2 k:1", decodedMap({{k, 2}, {k, 1}}), 5},
        {"k:1 k:2 k:1", decodedMap({{k, 1}, {k, 2}, {k, 1}}), 6},
        {"k:1 k:1 k:2", decodedMap({{k, 1}, {k, 1}, {k, 2}}), 6},
        {"k:2 k:2 k:1", decodedMap({{k, 2}, {k, 2}, {k, 1}}), 7},
        {"k:1 j:1", decodedMap({{k, 1}, {u"j", 1}}), 8},
        {"k:1 k:int64 1", decodedMap({{k, 1}, {k, EncodableValue::int64(1)}}), 9},
    };
    for (const auto &a : cases) {
        for (const auto &b : cases) {
            EXPECT_EQ(a.map == b.map, a.group == b.group) << a.name << " == " << b.name;
            EXPECT_EQ(EncodableValue(a.map) == EncodableValue(b.map), a.group == b.group) << a.name << " == " << b.name;
        }
    }
}

} // namespace
