/*
 * Checks the country table itself, then the search over it, the look-ups by code, and the values
 * derived from a row. Most checks compare ISO codes in sequence, so they cover the order of the
 * rows as well as which were found. The counts and the position of India are fixed here, so adding
 * or removing a country means changing them too.
 */
#include "data/countries.h"

#include <gtest/gtest.h>
#include <QSet>

using namespace Qt::StringLiterals;

namespace {
QStringList isoCodes(const QList<Country> &rows)
{
    QStringList codes;
    for (const Country &row : rows)
        codes << row.isoCode;
    return codes;
}
} // namespace

TEST(Country, TableHoldsEveryRowOnce)
{
    const QList<Country> &all = Country::all();
    ASSERT_EQ(all.size(), 129);
    EXPECT_EQ(all.first(), (Country{u"Afghanistan"_s, u"AF"_s, u"+93"_s}));
    EXPECT_EQ(all.at(49), (Country{u"India"_s, u"IN"_s, u"+91"_s}));
    EXPECT_EQ(all.last(), (Country{u"Zimbabwe"_s, u"ZW"_s, u"+263"_s}));
    QStringList names;
    // Sorting a copy and comparing shows that the table is already in name order, by plain QString
    // comparison.
    for (const Country &row : all)
        names << row.name;
    QStringList sorted = names;
    sorted.sort();
    EXPECT_EQ(names, sorted);
    const QStringList codes = isoCodes(all);
    // A set drops duplicates, so a code used twice would make it smaller than the table.
    EXPECT_EQ(QSet<QString>(codes.begin(), codes.end()).size(), 129);
}

TEST(Country, SearchTable)
{
    // A query that is blank once trimmed, or a lone plus, finds the whole table. The plus ties the
    // digits to the start of the dial code: "+91" finds India alone, while "91" also matches
    // inside +591.
    const struct
    {
        QString query;
        QStringList codes; // empty: see count
        qsizetype count;
    } cases[] = {
        {u"   "_s, {}, 129},
        {u"+"_s, {}, 129},
        {u"zz"_s, {}, 0},
        {u"+44"_s, {u"GB"_s}, 1},
        {u"44"_s, {u"GB"_s}, 1},
        {u"+1"_s, {u"CA"_s, u"DO"_s, u"JM"_s, u"US"_s}, 4},
        {u"+91"_s, {u"IN"_s}, 1},
        {u" 91 "_s, {u"BO"_s, u"IN"_s}, 2}, // Bolivia's +591 contains 91
        {u"GERMANY"_s, {u"DE"_s}, 1},
    };
    for (const auto &c : cases) {
        const QList<Country> found = Country::search(c.query);
        EXPECT_EQ(found.size(), c.count) << c.query.toStdString();
        if (!c.codes.isEmpty()) {
            EXPECT_EQ(isoCodes(found), c.codes) << c.query.toStdString();
        }
    }
}

TEST(Country, SearchByNameAndIsoKeepsTableOrder)
{
    const QStringList upper = isoCodes(Country::search(u"IN"_s));
    EXPECT_EQ(upper, isoCodes(Country::search(u"in"_s)));
    // AR does not contain IN, so it can be found by its name alone, as Argentina; IN matches by
    // its code too.
    for (const QString &code : {u"IN"_s, u"AR"_s, u"BH"_s, u"BA"_s, u"CN"_s, u"FI"_s, u"PH"_s, u"UA"_s})
        EXPECT_TRUE(upper.contains(code)) << code.toStdString();
    // Filtering the full table by the found codes gives them in table order, which the search
    // result must equal.
    QStringList inOrder = isoCodes(Country::all());
    inOrder.removeIf([&upper](const QString &code) { return !upper.contains(code); });
    EXPECT_EQ(upper, inOrder);

    for (const Country &row : Country::search(u"9"_s))
        EXPECT_TRUE(row.dialCode.contains(u'9')) << row.name.toStdString();
}

TEST(Country, LookUpsFallBackToIndia)
{
    EXPECT_EQ(Country::byIso(u"de"_s).name, u"Germany"_s);
    EXPECT_EQ(Country::byIso(u"XX"_s).isoCode, u"IN"_s);
    EXPECT_EQ(Country::byIso(std::nullopt).isoCode, u"IN"_s);
    // DD and BU are withdrawn region codes that map to today's DE and MM. An unknown, missing or
    // empty code gives India, so callers always get a row.
    EXPECT_EQ(Country::fromRegion(u"DD"_s).isoCode, u"DE"_s);
    EXPECT_EQ(Country::fromRegion(u"BU"_s).isoCode, u"MM"_s);
    EXPECT_EQ(Country::fromRegion(u"TP"_s).isoCode, u"IN"_s) << "Timor-Leste is not in the table";
    EXPECT_EQ(Country::fromRegion(QString()).isoCode, u"IN"_s);
}

TEST(Country, FlagAndDialDigits)
{
    // Each letter becomes a regional indicator symbol, counted from U+1F1E6 for A: D is 3 further,
    // U+1F1E9, and E is 4 further, U+1F1EA.
    EXPECT_EQ(Country::byIso(u"DE"_s).flag(), QString::fromUcs4(U"\U0001F1E9\U0001F1EA"));
    EXPECT_EQ(Country::byIso(u"US"_s).dialDigits(), u"1"_s);
}
