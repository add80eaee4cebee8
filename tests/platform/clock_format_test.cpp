/*
 * Checks how the application chooses between 12-hour and 24-hour time and how clock texts follow
 * that choice. The pure rules come first: reading a locale's time format, the GNOME setting's
 * value and the desktop's name. The fixture then runs the shared ClockFormat against private GNOME
 * settings, where readSystem() takes the GNOME value if it can be had and the system locale's form
 * otherwise. As ClockFormat is one instance for the whole process, it is reset after each test.
 */
#include "await.h"
#include "local_time_zone.h"
#include "platform/clock_format.h"
#include "platform/desktop/gnome_clock_format.h"
#include "private_gnome_settings.h"
#include "test_environment.h"
#include "widgets/desk/desk_text.h"

#include <QDir>
#include <QFile>
#include <QLocale>
#include <QSignalSpy>
#include <QTime>

using namespace Qt::StringLiterals;

namespace {

TEST(ClockFormatRules, ALocaleTimeFormatWithoutAnAmPmMarkerIs24Hour)
{
    // The marker counts in either case and on either side of the time. Quoted text does not count:
    // 'ora' contains an "a", yet its format is 24-hour.
    const std::pair<QString, bool> formats[] = {{u"h:mm AP"_s, false}, {u"h:mm ap"_s, false}, {u"AP h:mm"_s, false},
        {u"h:mm a"_s, false}, {u"HH:mm"_s, true}, {u"H:mm"_s, true}, {u"HH:mm:ss"_s, true}, {u"HH:mm 'ora'"_s, true}};
    for (const auto &[format, is24Hour] : formats)
        EXPECT_EQ(ClockFormat::is24Hour(format), is24Hour) << format.toStdString();
    // Real locales go through the same rule. Korean puts its marker before the time, the case that
    // "AP h:mm" stands for above.
    const std::pair<QLocale, bool> locales[] = {{QLocale(QLocale::English, QLocale::UnitedStates), false},
        {QLocale(QLocale::Korean, QLocale::SouthKorea), false},
        {QLocale(QLocale::English, QLocale::UnitedKingdom), true}, {QLocale(QLocale::German, QLocale::Germany), true},
        {QLocale::c(), true}};
    for (const auto &[locale, is24Hour] : locales)
        EXPECT_EQ(ClockFormat::is24Hour(locale.timeFormat(QLocale::ShortFormat)), is24Hour)
            << locale.name().toStdString();
}

TEST(GnomeClockFormatRules, ReadsOnlyTheTwoValuesAndOnlyOnGnome)
{
    // The values arrive in quotes and may end in a line break. Anything but the two exact words,
    // even '12H', gives no answer rather than false, which leaves the choice to the locale.
    const std::pair<QString, std::optional<bool>> values[] = {{u"'24h'\n"_s, true}, {u"'12h'\n"_s, false},
        {u"'12H'"_s, std::nullopt}, {u"''"_s, std::nullopt}, {QString(), std::nullopt}};
    for (const auto &[value, uses24Hour] : values)
        EXPECT_EQ(GnomeClockFormat::parse(value), uses24Hour) << value.toStdString();
    // The desktop variable may list several names with colons between them, and one entry of GNOME
    // is enough.
    const std::pair<QString, bool> desktops[] = {{u"GNOME"_s, true}, {u"ubuntu:GNOME"_s, true},
        {u"Budgie:GNOME"_s, true}, {u"KDE"_s, false}, {u"X-Cinnamon"_s, false}, {QString(), false}};
    for (const auto &[desktop, applies] : desktops)
        EXPECT_EQ(GnomeClockFormat::applies(desktop), applies) << desktop.toStdString();
}

class ClockFormatTest : public TestEnvironment
{
protected:
    void SetUp() override
    {
        TestEnvironment::SetUp();
        // Fixes the default locale, so that the AM and PM texts do not depend on the machine
        // running the tests.
        QLocale::setDefault(QLocale(QLocale::English, QLocale::UnitedStates));
        settings = std::make_unique<PrivateGnomeSettings>(tempDir());
    }
    void TearDown() override
    {
        // The shared format is reset while the private settings still exist, and the base
        // environment is torn down last.
        ClockFormat::resetForTests();
        settings.reset();
        TestEnvironment::TearDown();
    }
    static ClockFormat &format() { return ClockFormat::instance(); }
    static bool writeSetting(const QString &value)
    {
        return PrivateGnomeSettings::write(GnomeClockFormat::schema, GnomeClockFormat::key, value);
    }

    std::unique_ptr<PrivateGnomeSettings> settings;
};

TEST_F(ClockFormatTest, TimesTakeTheFormAndEachChangeIsAnnouncedOnce)
{
    // The spy is connected before the first switch, since it records only what is emitted after
    // that.
    const QSignalSpy changes(&format(), &ClockFormat::changed);
    const std::tuple<QTime, QString, QString> times[]
        = {{QTime(0, 25), u"12:25 AM"_s, u"00:25"_s}, {QTime(9, 5), u"9:05 AM"_s, u"09:05"_s},
            {QTime(12, 0), u"12:00 PM"_s, u"12:00"_s}, {QTime(23, 59), u"11:59 PM"_s, u"23:59"_s}};
    for (const auto &[time, twelve, twentyFour] : times) {
        format().setUses24Hour(false);
        EXPECT_EQ(ClockFormat::text(time), twelve);
        format().setUses24Hour(true);
        EXPECT_EQ(ClockFormat::text(time), twentyFour);
    }
    format().setUses24Hour(true);
    // Four times with two switches each make eight calls, but the first sets the 12-hour form
    // already in use and announces nothing, leaving seven. The repeated call just above adds none
    // either.
    EXPECT_EQ(changes.size(), 2 * std::size(times) - 1);
}

// Clock texts are kept for the views that show them every second, yet follow a change of the zone,
// the form or the locale at once.
TEST_F(ClockFormatTest, ClockTextsFollowTheZoneTheFormAndTheLocaleAtOnce)
{
    // A fixed instant, 09:05 UTC. In early March London is on UTC, and Tokyo is nine hours ahead
    // at 18:05.
    const qint64 instant = QDateTime(QDate(2025, 3, 3), QTime(9, 5), Qt::UTC).toMSecsSinceEpoch();
    const LocalTimeZone london("Europe/London");
    EXPECT_EQ(deskClock(instant), u"9:05 AM"_s);
    {
        // Lives only in this block. At its end the zone is London again, while the 24-hour form
        // set inside stays, hence 09:05 below.
        const LocalTimeZone tokyo("Asia/Tokyo");
        EXPECT_EQ(deskClock(instant), u"6:05 PM"_s);
        format().setUses24Hour(true);
        EXPECT_EQ(deskClock(instant), u"18:05"_s);
    }
    EXPECT_EQ(deskClock(instant), u"09:05"_s);
    format().setUses24Hour(false);
    QLocale::setDefault(QLocale(QLocale::English, QLocale::UnitedKingdom));
    // Even with the 12-hour form chosen the British locale gives 09:05, because its short time has
    // no AM or PM marker.
    EXPECT_EQ(deskClock(instant), u"09:05"_s);
    QLocale::setDefault(QLocale(QLocale::English, QLocale::UnitedStates));
    EXPECT_EQ(deskClock(instant), u"9:05 AM"_s);
}

TEST_F(ClockFormatTest, FollowsTheGnomeSettingAndItsChanges)
{
    ASSERT_TRUE(writeSetting(u"24h"_s));
    // Reads the value stored just before. The later writes have no such call after them, so they
    // must reach the format through its own watching of the setting.
    awaitOrFail(format().readSystem());
    EXPECT_TRUE(format().uses24Hour());

    ASSERT_TRUE(writeSetting(u"12h"_s));
    // The change comes from outside at some later moment, so the test waits for it instead of
    // checking at once.
    EXPECT_TRUE(waitUntil([] { return !format().uses24Hour(); }));
    ASSERT_TRUE(writeSetting(u"24h"_s));
    EXPECT_TRUE(waitUntil([] { return format().uses24Hour(); }));
}

TEST_F(ClockFormatTest, OutsideGnomeOrWithoutItsSettingTheSystemLocaleDecides)
{
    // QLocale::system() is not affected by the default locale set in SetUp(), so the expected form
    // depends on the machine.
    const bool locale24Hour = ClockFormat::is24Hour(QLocale::system().timeFormat(QLocale::ShortFormat));
    // The stored setting says the opposite of the locale, so taking it would show.
    ASSERT_TRUE(writeSetting(locale24Hour ? u"12h"_s : u"24h"_s));
    const QString emptyFolder = QDir(tempDir()).filePath(u"empty"_s);
    ASSERT_TRUE(QDir().mkpath(emptyFolder));
    const QString failingTool = emptyFolder + u"/gsettings"_s;
    {
        // The block closes the file before it is run: the script must be fully written, and Linux
        // refuses to execute a file that is still open for writing.
        QFile tool(failingTool);
        ASSERT_TRUE(tool.open(QIODevice::WriteOnly));
        tool.write("#!/bin/sh\nexit 1\n");
    }
    // Without the execute permission the search along PATH would pass over this script.
    QFile::setPermissions(failingTool, QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);

    // Three ways to be without the setting: another desktop, a data folder with no schemas in it,
    // and a gsettings found first on PATH that ends with an error.
    const std::pair<const char *, QByteArray> cases[] = {{"XDG_CURRENT_DESKTOP", "KDE"},
        {"XDG_DATA_DIRS", emptyFolder.toUtf8()}, {"PATH", emptyFolder.toUtf8() + ':' + qgetenv("PATH")}};
    for (const auto &[name, value] : cases) {
        SCOPED_TRACE(name);
        PrivateGnomeSettings changed(tempDir());
        changed.setEnvironment(name, value);
        // Starts from the wrong form, so the check passes only if readSystem() really sets it.
        format().setUses24Hour(!locale24Hour);
        awaitOrFail(format().readSystem());
        EXPECT_EQ(format().uses24Hour(), locale24Hour);
    }
}

} // namespace
