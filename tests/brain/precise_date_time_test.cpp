/*
 * Checks a point in time with microsecond precision: reading ISO text, writing it back and taking
 * the current time from a replaceable clock. Text without an offset is read as local time, and
 * text with one is converted to an instant, while output is in local time. Expected values are
 * built with Qt at millisecond precision and scaled by 1000, with any microseconds added by hand.
 */
#include "models/precise_date_time.h"

#include "test_environment.h"

#include <QTimeZone>
#include <time.h>

using namespace Qt::StringLiterals;

namespace {

// Uses the process's local zone, so expectations built with it do not depend on where the tests
// run.
qint64 localMs(int y, int mo, int d, int h, int mi, int s, int ms)
{
    return QDateTime(QDate(y, mo, d), QTime(h, mi, s, ms)).toMSecsSinceEpoch();
}

qint64 utcMs(int y, int mo, int d, int h, int mi, int s, int ms)
{
    return QDateTime(QDate(y, mo, d), QTime(h, mi, s, ms), QTimeZone::utc()).toMSecsSinceEpoch();
}

// Runs a test under another local zone so that local and UTC times differ.
class ZoneScope
{
public:
    // The initialisers save the old value before the body overwrites it. The separate flag is
    // needed because qgetenv() returns an empty array for a variable that is empty as well as for
    // one that is unset.
    explicit ZoneScope(const char *zone)
        : m_old(qgetenv("TZ"))
        , m_hadOld(qEnvironmentVariableIsSet("TZ"))
    {
        qputenv("TZ", zone);
        // Makes the C library read TZ again; changing the variable alone need not affect later
        // conversions.
        tzset();
    }
    ~ZoneScope()
    {
        if (m_hadOld)
            qputenv("TZ", m_old);
        else
            qunsetenv("TZ");
        tzset();
    }

private:
    QByteArray m_old;
    bool m_hadOld;
};

TEST(PreciseDateTime, ParsesIsoForms)
{
    struct Case
    {
        QString text;
        qint64 microseconds;
    };
    // Digits after the sixth decimal are cut off, so .1234567 ends in 456 microseconds, not 457.
    // Offsets are subtracted to get UTC: 09:00+02:30 is 06:30, and 01:00-0500 is 06:00.
    const std::vector<Case> cases{
        {u"2025-03-03T09:00:00.123456"_s, localMs(2025, 3, 3, 9, 0, 0, 123) * 1000 + 456},
        {u"2025-03-03T09:00:00.1234567"_s, localMs(2025, 3, 3, 9, 0, 0, 123) * 1000 + 456},
        {u"2025-03-03T09:00:00,5"_s, localMs(2025, 3, 3, 9, 0, 0, 500) * 1000},
        {u"2025-03-03T09:00:00"_s, localMs(2025, 3, 3, 9, 0, 0, 0) * 1000},
        {u"2025-03-03 09:07"_s, localMs(2025, 3, 3, 9, 7, 0, 0) * 1000},
        {u"2025-03-03T09"_s, localMs(2025, 3, 3, 9, 0, 0, 0) * 1000},
        {u"2025-03-03"_s, localMs(2025, 3, 3, 0, 0, 0, 0) * 1000},
        {u"20250303T090102"_s, localMs(2025, 3, 3, 9, 1, 2, 0) * 1000},
        {u"2025-03-03T09:00:00Z"_s, utcMs(2025, 3, 3, 9, 0, 0, 0) * 1000},
        {u"2025-03-03T09:00:00.250z"_s, utcMs(2025, 3, 3, 9, 0, 0, 250) * 1000},
        {u"2025-03-03T09:00:00+02:30"_s, utcMs(2025, 3, 3, 6, 30, 0, 0) * 1000},
        {u"2025-03-03T01:00:00-0500"_s, utcMs(2025, 3, 3, 6, 0, 0, 0) * 1000},
        {u"2025-03-03T01:00:00 -05"_s, utcMs(2025, 3, 3, 6, 0, 0, 0) * 1000},
    };
    for (const Case &c : cases) {
        const auto parsed = PreciseDateTime::parseIso(c.text);
        ASSERT_TRUE(parsed) << c.text.toStdString();
        EXPECT_EQ(parsed->microsecondsSinceEpoch(), c.microseconds) << c.text.toStdString();
    }
}

TEST(PreciseDateTime, RefusesWhatIsNotADate)
{
    // Impossible values are refused and not rolled over, so 30 February does not become 2 March. A
    // decimal point without digits, a bare millisecond count and a leading space are refused as
    // well.
    for (const QString &text :
        {QString(), u"yesterday"_s, u"2025-02-30T00:00:00"_s, u"2025-13-01"_s, u"2025-03-03T24:00:00"_s,
            u"2025-03-03T09:60"_s, u"2025-03-03T09:00:61"_s, u"2025-03-03T09:00:00+25:00"_s, u"2025-03-03T09:00:00.Z"_s,
            u"1740992400000"_s, u"2025-03-03X09:00"_s, u"+275761-01-01"_s, u" 2025-03-03"_s})
        EXPECT_FALSE(PreciseDateTime::parseIso(text)) << text.toStdString();
}

TEST(PreciseDateTime, WritesLocalTextWithMicrosecondsOnlyWhenPresent)
{
    // 42 ms must be padded to .042, and the further three digits appear only when there are
    // microseconds to show.
    const qint64 base = localMs(2025, 3, 3, 9, 5, 7, 42) * 1000;
    EXPECT_EQ(PreciseDateTime::fromMicrosecondsSinceEpoch(base).toIsoString(), u"2025-03-03T09:05:07.042"_s);
    EXPECT_EQ(PreciseDateTime::fromMicrosecondsSinceEpoch(base + 9).toIsoString(), u"2025-03-03T09:05:07.042009"_s);
    // Covers counts below zero. With UTC as the local zone this is -999 microseconds, which must
    // split into millisecond -1 plus 1 microsecond. Cutting towards zero would give millisecond 0
    // and the wrong second.
    const qint64 beforeEpoch = localMs(1969, 12, 31, 23, 59, 59, 999) * 1000 + 1;
    EXPECT_EQ(PreciseDateTime::fromMicrosecondsSinceEpoch(beforeEpoch).toIsoString(), u"1969-12-31T23:59:59.999001"_s);
    EXPECT_EQ(PreciseDateTime::fromMicrosecondsSinceEpoch(base + 9).msecsSinceEpoch(), base / 1000);
}

TEST(PreciseDateTime, ZonedTextIsShownInLocalTime)
{
    // Needs a name so that it lives until the test ends. Berlin is one hour ahead of UTC in early
    // March, so 09:00Z is written as 10:00.
    const ZoneScope zone("Europe/Berlin");
    const auto parsed = PreciseDateTime::parseIso(u"2025-03-03T09:00:00.000500Z"_s);
    ASSERT_TRUE(parsed);
    EXPECT_EQ(parsed->toIsoString(), u"2025-03-03T10:00:00.000500"_s);
    // The written text carries no offset, so it gives the same instant only when read in the same
    // zone.
    EXPECT_EQ(PreciseDateTime::parseIso(parsed->toIsoString()), parsed);
}

class PreciseDateTimeClock : public TestEnvironment
{
};

TEST_F(PreciseDateTimeClock, NowComesFromTheClock)
{
    EXPECT_EQ(PreciseDateTime::now().microsecondsSinceEpoch(), defaultStart().toMSecsSinceEpoch() * 1000);
    clock->advance(1500);
    EXPECT_EQ(PreciseDateTime::now().toDateTime(), defaultStart().addMSecs(1500));
    // 1500 ms after the start minus 2 seconds is 500 ms before it, so the subtraction has to keep
    // the fraction of a second.
    EXPECT_EQ(PreciseDateTime::now().addSecs(-2), PreciseDateTime::fromDateTime(defaultStart().addMSecs(-500)));
}

} // namespace
