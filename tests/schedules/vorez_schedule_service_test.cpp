/*
 * Checks how stored schedules become window starts: when a check runs the callback, what it writes
 * back, and how skips, edits, templates and alarm entries behave. The fixture builds one service
 * on the shared store at the first service() call, so a test that seeds the store or changes the
 * platform form does so before that call. From then on a test sets the fake clock, runs checkNow()
 * by hand and reads the fired list, the changed signal and the stored JSON. Expected instants are
 * written with their UTC offset, so a clock-change mistake shows up as different text.
 */
#include "await.h"
#include "data/schedule_templates.h"
#include "platform/platform_caps.h"
#include "schedule_test_fixture.h"
#include "services/storage_service.h"
#include "services/vorez_schedule_service.h"

#include <QSignalSpy>

using namespace Qt::StringLiterals;

namespace {

// One recorded callback run. The instants are kept as text with their offset, so comparing two
// lists also compares the offsets.
struct Fired
{
    QString id;
    QString start;
    QString end;
    bool operator==(const Fired &) const = default;
};

// GoogleTest finds this by argument-dependent lookup, so it has to stay in the same namespace as
// Fired; without it a failed comparison would print raw bytes.
void PrintTo(const Fired &fired, std::ostream *out)
{
    *out << fired.id.toStdString() << ' ' << fired.start.toStdString() << ' ' << fired.end.toStdString();
}

Json parse(const char *text)
{
    return json::parse(QByteArray(text)).value();
}

} // namespace

class VorezScheduleServiceTest : public ScheduleTest
{
protected:
    // The form is set to the host's desktop before a service exists, because init() decides by it
    // whether to start the check. The store is loaded here, ready for tests that write to it
    // before their first service() call.
    void SetUp() override
    {
        ScheduleTest::SetUp();
        PlatformCaps::forceFormForTests(PlatformCaps::hostOs());
        StorageService::resetForTests();
        awaitOrFail(StorageService::instance().init());
    }
    void TearDown() override
    {
        dropServiceAndStore();
        // PhoneFormStartsNoCheck forces another form, which would otherwise carry over into the
        // next test of this process.
        PlatformCaps::forceFormForTests(PlatformCaps::hostOs());
        ScheduleTest::TearDown();
    }

    // As at a new start: the next service() reads a fresh store from the settings file.
    void restart()
    {
        dropServiceAndStore();
        awaitOrFail(StorageService::instance().init());
    }

    // A loaded service whose window-start callback records every call.
    VorezScheduleService &service()
    {
        // Built on first use, so a test can prepare the store or the form first, and built again
        // after restart() has dropped it.
        if (!m_service) {
            m_service = std::make_unique<VorezScheduleService>(StorageService::instance());
            // Set before init(), since init() starts the check on the desktop and a window start
            // has to reach the recorder from then on.
            m_service->setOnWindowStart([this](VorezSchedule schedule, QDateTime start, QDateTime end) {
                fired.push_back({schedule.id, text(start), text(end)});
                return doNothing();
            });
            awaitOrFail(m_service->init());
        }
        return *m_service;
    }

    // The caller fixes the id, so that lookups, skip tokens and stored JSON can name the schedule.
    VorezSchedule named(const QString &id, QTime start, QTime end, ScheduleRepeat repeat)
    {
        VorezSchedule made = schedule(start, end, repeat);
        made.id = id;
        return made;
    }

    // The clock is set first, because checkNow() compares the windows with it. When this returns,
    // the callback and the changed signal have happened, but the write to the store may still be
    // under way.
    void checkAt(const QDateTime &when)
    {
        clock->set(when);
        service().checkNow();
    }

    // Compared as text, so the order of keys and entries counts as well as their values.
    static QString storedSchedulesText() { return json::dump(Json(StorageService::instance().getVorezSchedules())); }

    // Grows over the whole test in the order of the calls; restart() does not clear it.
    std::vector<Fired> fired;

private:
    // The callback has to return a task. This one ends at once; the call was recorded before it
    // was made.
    static QCoro::Task<void> doNothing() { co_return; }
    void dropServiceAndStore()
    {
        // The service was built on this store, so it is destroyed before the store is reset.
        m_service.reset();
        // The check writes without waiting; a later awaited write lands after it, so the store
        // may then be dropped.
        StorageService &storage = StorageService::instance();
        awaitOrFail(storage.saveVorezSchedules(storage.getVorezSchedules()));
        StorageService::resetForTests();
    }
    std::unique_ptr<VorezScheduleService> m_service;
};

// The first check records the 09:00 start, so the checks at 09:00:40 and 09:59:50 find a window
// that has already fired, and at 10:00 the window is over, its end being exclusive. The next day's
// start is a new instant and fires, even half an hour late.
TEST_F(VorezScheduleServiceTest, WindowFiresOncePerStart)
{
    awaitOrFail(service().add(named(u"daily"_s, {9, 0}, {10, 0}, ScheduleRepeat::daily)));
    QSignalSpy changed(&service(), &VorezScheduleService::changed);

    checkAt(at(2025, 3, 4, 9, 0, 10));
    const std::vector<Fired> once{{u"daily"_s, u"2025-03-04T09:00:00+01:00"_s, u"2025-03-04T10:00:00+01:00"_s}};
    EXPECT_EQ(fired, once);
    EXPECT_EQ(changed.count(), 1);
    // The window's start is stored, not the time of the check: 09:00:00 rather than 09:00:10.
    EXPECT_EQ(service().byId(u"daily"_s)->lastFiredAt, at(2025, 3, 4, 9, 0).toMSecsSinceEpoch());
    // The check does not wait for its write, so the store is polled. 1741075200000 is 08:00 UTC,
    // which is 09:00 at +01:00.
    ASSERT_TRUE(waitUntil([] { return storedSchedulesText().contains(u"\"lastFiredAt\":1741075200000"_s); }));

    for (const QDateTime &later : {at(2025, 3, 4, 9, 0, 40), at(2025, 3, 4, 9, 59, 50), at(2025, 3, 4, 10, 0)})
        checkAt(later);
    EXPECT_EQ(fired, once);
    EXPECT_EQ(changed.count(), 1) << "checks that fire nothing neither write nor notify";

    checkAt(at(2025, 3, 5, 9, 30));
    EXPECT_EQ(fired.size(), 2u);
}

// The window lasts 540 minutes of elapsed time. In spring 21:00 UTC plus nine hours is 06:00 UTC,
// or 08:00 at +02:00, so 07:30 is still inside. In autumn 20:00 UTC plus nine hours is 05:00 UTC,
// or 06:00 at +01:00, so 05:00 is still inside too.
TEST_F(VorezScheduleServiceTest, RunningWindowFiresLateWithItsOwnStartAndEnd)
{
    awaitOrFail(service().add(named(u"night"_s, {22, 0}, {7, 0}, ScheduleRepeat::daily)));
    // Four hours after the start: a window that began the evening before is found as well, and is
    // reported with that start, not with the check time.
    checkAt(at(2025, 3, 4, 2, 0));
    checkAt(at(2025, 3, 30, 7, 30)); // after the spring change: nine elapsed hours end at 08:00
    checkAt(at(2025, 10, 26, 5, 0)); // after the autumn change: they end at 06:00
    EXPECT_EQ(fired,
        (std::vector<Fired>{
            {u"night"_s, u"2025-03-03T22:00:00+01:00"_s, u"2025-03-04T07:00:00+01:00"_s},
            {u"night"_s, u"2025-03-29T22:00:00+01:00"_s, u"2025-03-30T08:00:00+02:00"_s},
            {u"night"_s, u"2025-10-25T22:00:00+02:00"_s, u"2025-10-26T06:00:00+01:00"_s},
        }));
}

TEST_F(VorezScheduleServiceTest, OnceScheduleFiresOnceThenSwitchesItselfOff)
{
    VorezSchedule exam = named(u"exam"_s, {8, 0}, {13, 0}, ScheduleRepeat::once);
    // onceDate gives the date; the 08:00 comes from the start time.
    exam.onceDate = at(2025, 3, 5, 0, 0);
    awaitOrFail(service().add(exam));
    // Asserted first, so that the empty result further down is known to come from the firing.
    ASSERT_TRUE(service().nextOccurrence());

    checkAt(at(2025, 3, 5, 8, 0, 5));
    // Still inside 08:00 to 13:00, so it is the earlier firing that keeps this check quiet.
    checkAt(at(2025, 3, 5, 8, 0, 35));
    EXPECT_EQ(fired.size(), 1u);
    EXPECT_FALSE(service().byId(u"exam"_s)->isEnabled);
    EXPECT_FALSE(service().nextOccurrence());
    EXPECT_EQ(service().enabledCount(), 0);
}

// 4 March 2025 is a Tuesday, so the daily and the weekdays schedule both start at 09:00. They are
// added as b, then a, so sorting by id would give the opposite order. The disabled third one has
// the same start and must not appear.
TEST_F(VorezScheduleServiceTest, SchedulesStartingTogetherFireInListOrder)
{
    awaitOrFail(service().add(named(u"b"_s, {9, 0}, {10, 0}, ScheduleRepeat::daily)));
    awaitOrFail(service().add(named(u"a"_s, {9, 0}, {9, 30}, ScheduleRepeat::weekdays)));
    VorezSchedule off = named(u"off"_s, {9, 0}, {10, 0}, ScheduleRepeat::daily);
    off.isEnabled = false;
    awaitOrFail(service().add(off));
    checkAt(at(2025, 3, 4, 9, 0, 10));
    ASSERT_EQ(fired.size(), 2u);
    EXPECT_EQ(fired[0].id, u"b"_s);
    EXPECT_EQ(fired[1].id, u"a"_s);
}

TEST_F(VorezScheduleServiceTest, SkipNextSkipsOneOccurrence)
{
    // An hour after today's start, so the next occurrence is 4 March at 09:00, and that instant is
    // what the skip stores.
    clock->set(at(2025, 3, 3, 10, 0));
    awaitOrFail(service().add(named(u"daily"_s, {9, 0}, {10, 0}, ScheduleRepeat::daily)));
    awaitOrFail(service().skipNext(u"daily"_s));
    EXPECT_EQ(service().byId(u"daily"_s)->skippedFireAt, at(2025, 3, 4, 9, 0).toMSecsSinceEpoch());
    EXPECT_EQ(text(service().nextOccurrence()->start), u"2025-03-05T09:00:00+01:00"_s);

    checkAt(at(2025, 3, 4, 9, 0, 10));
    EXPECT_TRUE(fired.empty());
    // The skip names one instant. A day later it no longer matches, so the schedule goes on
    // without anyone clearing it.
    checkAt(at(2025, 3, 5, 9, 0, 10));
    EXPECT_EQ(fired.size(), 1u);
}

TEST_F(VorezScheduleServiceTest, SkippingTwiceMovesTheSkip)
{
    // A Monday, with that day's window over at exactly 10:00; the next Mondays are the 10th and
    // the 17th.
    clock->set(at(2025, 3, 3, 10, 0));
    VorezSchedule mondays = named(u"mon"_s, {9, 0}, {10, 0}, ScheduleRepeat::custom);
    mondays.customDays = {true, false, false, false, false, false, false};
    awaitOrFail(service().add(mondays));

    awaitOrFail(service().skipNext(u"mon"_s));
    EXPECT_EQ(text(service().byId(u"mon"_s)->nextRun()), u"2025-03-17T09:00:00+01:00"_s);
    // The second skip reaches two weeks ahead and gives the first occurrence back.
    awaitOrFail(service().skipNext(u"mon"_s));
    // A schedule holds one skip. skipNext() takes the next run that is not skipped, now the 17th,
    // and overwrites the 10th with it.
    EXPECT_EQ(service().byId(u"mon"_s)->skippedFireAt, at(2025, 3, 17, 9, 0).toMSecsSinceEpoch());
    EXPECT_EQ(text(service().byId(u"mon"_s)->nextRun()), u"2025-03-10T09:00:00+01:00"_s);

    checkAt(at(2025, 3, 10, 9, 0, 10));
    checkAt(at(2025, 3, 17, 9, 0, 10));
    EXPECT_EQ(fired.size(), 1u);
    EXPECT_EQ(fired[0].start, u"2025-03-10T09:00:00+01:00"_s);
}

// The steps build on one another in one store, so their order matters: a skip has to be set again
// before the next step can show whether it is dropped or kept.
TEST_F(VorezScheduleServiceTest, ChangesAndTheSkip)
{
    clock->set(at(2025, 3, 3, 10, 0));
    awaitOrFail(service().add(named(u"a"_s, {9, 0}, {10, 0}, ScheduleRepeat::daily)));
    awaitOrFail(service().add(named(u"b"_s, {11, 0}, {12, 0}, ScheduleRepeat::daily)));
    const auto ids = [this] {
        QStringList out;
        for (const VorezSchedule &s : service().schedules())
            out.append(s.id);
        return out;
    };

    // Editing drops the skip and keeps the place.
    awaitOrFail(service().skipNext(u"a"_s));
    // A copy taken while the skip is set, so the value passed to update() still carries it and
    // update() is what drops it.
    VorezSchedule edited = *service().byId(u"a"_s);
    edited.name = u"Edited"_s;
    awaitOrFail(service().update(edited));
    EXPECT_EQ(ids(), QStringList({u"a"_s, u"b"_s}));
    EXPECT_EQ(service().byId(u"a"_s)->name, u"Edited"_s);
    EXPECT_FALSE(service().byId(u"a"_s)->skippedFireAt);

    // Adding an existing id moves it to the end.
    awaitOrFail(service().add(*service().byId(u"a"_s)));
    EXPECT_EQ(ids(), QStringList({u"b"_s, u"a"_s}));

    // Enabling again drops the skip; disabling keeps it.
    awaitOrFail(service().skipNext(u"a"_s));
    awaitOrFail(service().setEnabled(u"a"_s, false));
    EXPECT_TRUE(service().byId(u"a"_s)->skippedFireAt);
    awaitOrFail(service().setEnabled(u"a"_s, true));
    EXPECT_FALSE(service().byId(u"a"_s)->skippedFireAt);

    awaitOrFail(service().skipNext(u"a"_s));
    awaitOrFail(service().clearSkip(u"a"_s));
    EXPECT_FALSE(service().byId(u"a"_s)->skippedFireAt);

    // Unknown ids change nothing and tell nobody.
    QSignalSpy changed(&service(), &VorezScheduleService::changed);
    awaitOrFail(service().setEnabled(u"zz"_s, false));
    awaitOrFail(service().skipNext(u"zz"_s));
    awaitOrFail(service().clearSkip(u"zz"_s));
    awaitOrFail(service().markFired(u"zz"_s, 1));
    EXPECT_EQ(changed.count(), 0);

    awaitOrFail(service().remove(u"b"_s));
    EXPECT_EQ(ids(), QStringList({u"a"_s}));
    // The spy was made after the earlier edits, so it counts the removal alone; the four calls
    // with an unknown id added nothing.
    EXPECT_EQ(changed.count(), 1);
    EXPECT_EQ(StorageService::instance().getVorezSchedules().size(), 1);
}

TEST_F(VorezScheduleServiceTest, MarkFiredStopsTheCheckFromFiringAgain)
{
    VorezSchedule exam = named(u"exam"_s, {8, 0}, {13, 0}, ScheduleRepeat::once);
    exam.onceDate = at(2025, 3, 5, 0, 0);
    awaitOrFail(service().add(exam));
    awaitOrFail(service().add(named(u"daily"_s, {8, 0}, {9, 0}, ScheduleRepeat::daily)));
    // Both windows start at this instant, and markFired() is given the start, the value that a
    // check itself stores as lastFiredAt.
    const qint64 start = at(2025, 3, 5, 8, 0).toMSecsSinceEpoch();
    awaitOrFail(service().markFired(u"exam"_s, start));
    awaitOrFail(service().markFired(u"daily"_s, start));
    // Marking acts like firing: the one-time schedule switches itself off, while the daily one
    // stays on and is held back for this start.
    EXPECT_FALSE(service().byId(u"exam"_s)->isEnabled);
    EXPECT_TRUE(service().byId(u"daily"_s)->isEnabled);
    checkAt(at(2025, 3, 5, 8, 0, 10));
    EXPECT_TRUE(fired.empty());
}

TEST_F(VorezScheduleServiceTest, NativeSkipTokens)
{
    // This id contains the separator. A token is the id, an @ and the start in milliseconds, so it
    // has to be split at the last @: a@b@1741075200000 gives the id a@b.
    awaitOrFail(service().add(named(u"a@b"_s, {9, 0}, {10, 0}, ScheduleRepeat::daily)));
    awaitOrFail(service().add(named(u"plain"_s, {9, 0}, {10, 0}, ScheduleRepeat::daily)));
    QSignalSpy changed(&service(), &VorezScheduleService::changed);

    awaitOrFail(service().applyNativeSkips({u"a@b@1741075200000"_s}));
    EXPECT_EQ(service().byId(u"a@b"_s)->skippedFireAt, 1741075200000);
    EXPECT_EQ(changed.count(), 1);

    // None of these changes anything, so nothing is written.
    const QString before = storedSchedulesText();
    awaitOrFail(service().applyNativeSkips({
        u"a@b@1741075200000"_s, // already the skip
        u"ghost@1741075200000"_s, // no such schedule
        u"@1741075200000"_s, // no id
        u"plain"_s, // no "@"
        u"plain@"_s, // no instant
        u"plain@17410752000x"_s, u"plain@1.5"_s,
        u"a@b"_s, // the id "a" does not exist
    }));
    EXPECT_EQ(changed.count(), 1);
    EXPECT_EQ(storedSchedulesText(), before);
    EXPECT_FALSE(service().byId(u"plain"_s)->skippedFireAt);

    // A token moves a skip to another occurrence.
    awaitOrFail(service().applyNativeSkips({u"a@b@1741161600000"_s, u"plain@1741161600000"_s}));
    EXPECT_EQ(service().byId(u"a@b"_s)->skippedFireAt, 1741161600000);
    EXPECT_EQ(service().byId(u"plain"_s)->skippedFireAt, 1741161600000);
    // Two schedules changed in one call, and the signal came once for the whole batch.
    EXPECT_EQ(changed.count(), 2);
}

TEST_F(VorezScheduleServiceTest, AlarmEntries)
{
    // The service leaves the choice of packages to its caller: a schedule either uses the
    // distraction list or brings its own names.
    const auto resolver = [](const VorezSchedule &schedule) {
        return schedule.useDistractionList ? QStringList{u"discord"_s} : schedule.blockedPackages;
    };
    // Without schedules the result is an empty array, not null.
    EXPECT_EQ(service().upcomingAlarmEntries(resolver), Json::array());
    EXPECT_FALSE(service().nextOccurrence());

    clock->set(at(2025, 3, 3, 12, 0));
    VorezSchedule exam = named(u"exam"_s, {8, 0}, {13, 0}, ScheduleRepeat::once);
    exam.onceDate = at(2025, 3, 5, 0, 0);
    exam.useDistractionList = false;
    exam.blockedPackages = {u"steam"_s, u"slack"_s};
    exam.remindBefore = false;
    awaitOrFail(service().add(exam));
    VorezSchedule sunset = named(u"sunset"_s, {22, 0}, {7, 0}, ScheduleRepeat::daily);
    sunset.mode = VorezMode::normal;
    sunset.phoneOnly = true;
    awaitOrFail(service().add(sunset));
    VorezSchedule off = named(u"off"_s, {7, 0}, {8, 0}, ScheduleRepeat::daily);
    off.isEnabled = false;
    awaitOrFail(service().add(off));

    int resolved = 0;
    const Json entries = service().upcomingAlarmEntries([&](const VorezSchedule &schedule) {
        ++resolved;
        return resolver(schedule);
    });
    EXPECT_EQ(resolved, 2) << "once per enabled schedule";
    // The horizon is noon on the 17th, 14 days ahead. Sunset starts at 22:00 on the 3rd to the
    // 16th, which makes 14 entries, and the exam on the 5th adds one.
    ASSERT_EQ(entries.size(), 15u);
    EXPECT_EQ(json::dump(entries[0]),
        uR"({"id":"sunset","name":"Focus","fireAt":1741035600000,"endAt":1741068000000,"packages":["discord"],)"
        uR"("remindBefore":true,"mode":"normal","phoneOnly":true})"_s);
    // Index 2, because sunset on the 3rd and the 4th comes before the exam at 08:00 on the 5th:
    // entries are merged by time, not grouped by schedule. endAt is 18 000 000 ms after fireAt,
    // the five hours to 13:00.
    EXPECT_EQ(json::dump(entries[2]),
        uR"({"id":"exam","name":"Focus","fireAt":1741158000000,"endAt":1741176000000,"packages":["steam","slack"],)"
        uR"("remindBefore":false,"mode":"force","phoneOnly":false})"_s);
    EXPECT_TRUE(std::is_sorted(entries.begin(), entries.end(),
        [](const Json &a, const Json &b) { return a["fireAt"].get<qint64>() < b["fireAt"].get<qint64>(); }));

    const auto next = service().nextOccurrence();
    ASSERT_TRUE(next);
    // Tonight's sunset wins by time, although the exam was added first.
    EXPECT_EQ(next->schedule.id, u"sunset"_s);
    EXPECT_EQ(text(next->start), u"2025-03-03T22:00:00+01:00"_s);
}

TEST_F(VorezScheduleServiceTest, StoreRoundTripKeepsUnreadableEntries)
{
    // s1 is complete, and s2 leaves out many fields and has an emoji in place of an icon key. The
    // other three cannot be read as schedules: a numeric id, a plain string and a flag given as
    // text.
    const Json schedules = parse(R"([
        {"id":"s1","name":"Deep","iconKey":"brain","startMinutes":540,"endMinutes":660,"repeat":"weekdays",
         "customDays":[true,true,true,true,true,true,true],"onceDate":null,"useDistractionList":true,
         "blockedPackages":[],"mode":"force","phoneOnly":false,"learningTopic":null,"remindBefore":true,
         "isEnabled":true,"templateId":"tpl_morning_deep_work","skippedFireAt":null,"lastFiredAt":null,
         "createdAt":"2025-03-01T08:00:00.000"},
        {"id":42,"name":"broken"},
        "not an object",
        {"id":"s2","emoji":"🌙","startMinutes":1320,"endMinutes":420,"repeat":"daily","isEnabled":false,
         "createdAt":"2025-03-02T21:00:00.000"},
        {"id":"s3","isEnabled":"yes"}
    ])");
    const Json templates = parse(R"([
        {"id":"tpl_1","name":"Mine","iconKey":"pen","tagline":"9:00 AM – 11:00 AM • Weekdays","startMinutes":540,
         "endMinutes":660,"repeat":"weekdays","customDays":null,"mode":"normal","phoneOnly":false,
         "learningTopic":null,"remindBefore":true},
        {"name":"no id"}
    ])");
    // Written before the first service() call, because the lists are loaded once, in init().
    awaitOrFail(StorageService::instance().saveVorezSchedules(QList<Json>(schedules.begin(), schedules.end())));
    awaitOrFail(StorageService::instance().saveUserScheduleTemplates(QList<Json>(templates.begin(), templates.end())));

    EXPECT_EQ(service().schedules().size(), 2);
    EXPECT_EQ(service().byId(u"s2"_s)->iconKey, u"moon"_s);
    // Two lines for three bad entries: getVorezSchedules() drops what is not an object, so the
    // plain string does not reach the service.
    EXPECT_EQ(logLines().count(u"Schedule service kept an unreadable schedule entry as stored"_s), 2);
    EXPECT_TRUE(logged(u"Schedule service kept an unreadable template entry as stored"_s));
    // The built-in templates come first and the user's own follow.
    ASSERT_EQ(service().allTemplates().size(), ScheduleTemplates::builtIn().size() + 1);
    EXPECT_EQ(service().allTemplates().back().id, u"tpl_1"_s);
    EXPECT_FALSE(service().allTemplates().back().builtIn);

    // A change makes the service write its whole list, the readable schedules together with the
    // entries it kept.
    awaitOrFail(service().setEnabled(u"s2"_s, true));
    VorezSchedule saved = *service().byId(u"s1"_s);
    // The new template's id is built from the clock: noon at +01:00 on 3 March is 1740999600000
    // ms, hence tpl_1740999600000 below.
    clock->set(at(2025, 3, 3, 12, 0));
    awaitOrFail(service().saveAsTemplate(saved));

    restart();
    // Saving reorders the list: the readable schedules come first, s2 now with defaults in its
    // empty places, and the two kept entries follow as they were stored. The plain string is gone.
    EXPECT_EQ(storedSchedulesText(),
        uR"([{"id":"s1","name":"Deep","iconKey":"brain","startMinutes":540,"endMinutes":660,"repeat":"weekdays",)"
        uR"("customDays":[true,true,true,true,true,true,true],"onceDate":null,"useDistractionList":true,)"
        uR"("blockedPackages":[],"mode":"force","phoneOnly":false,"learningTopic":null,"remindBefore":true,)"
        uR"("isEnabled":true,"templateId":"tpl_morning_deep_work","skippedFireAt":null,"lastFiredAt":null,)"
        uR"("createdAt":"2025-03-01T08:00:00.000"},)"
        uR"({"id":"s2","name":"Vorez","iconKey":"moon","startMinutes":1320,"endMinutes":420,"repeat":"daily",)"
        uR"("customDays":[true,true,true,true,true,true,true],"onceDate":null,"useDistractionList":true,)"
        uR"("blockedPackages":[],"mode":"force","phoneOnly":false,"learningTopic":null,"remindBefore":true,)"
        uR"("isEnabled":true,"templateId":null,"skippedFireAt":null,"lastFiredAt":null,)"
        uR"("createdAt":"2025-03-02T21:00:00.000"},)"
        uR"({"id":42,"name":"broken"},{"id":"s3","isEnabled":"yes"}])"_s);
    // Templates follow the same order. The one made from s1 gets a tagline composed from its times
    // and repeat, 540 and 660 minutes giving 9:00 AM and 11:00 AM.
    EXPECT_EQ(json::dump(Json(StorageService::instance().getUserScheduleTemplates())),
        uR"([{"id":"tpl_1","name":"Mine","iconKey":"pen","tagline":"9:00 AM – 11:00 AM • Weekdays",)"
        uR"("startMinutes":540,"endMinutes":660,"repeat":"weekdays","customDays":null,"mode":"normal",)"
        uR"("phoneOnly":false,"learningTopic":null,"remindBefore":true},)"
        uR"({"id":"tpl_1740999600000","name":"Deep","iconKey":"brain","tagline":"9:00 AM – 11:00 AM • Weekdays",)"
        uR"("startMinutes":540,"endMinutes":660,"repeat":"weekdays","customDays":null,"mode":"force",)"
        uR"("phoneOnly":false,"learningTopic":null,"remindBefore":true},)"
        uR"({"name":"no id"}])"_s);

    EXPECT_EQ(service().schedules().size(), 2);
    EXPECT_TRUE(service().byId(u"s2"_s)->isEnabled);
    EXPECT_EQ(service().allTemplates().size(), ScheduleTemplates::builtIn().size() + 2);

    awaitOrFail(service().removeTemplate(u"tpl_1"_s));
    EXPECT_EQ(StorageService::instance().getUserScheduleTemplates().size(), 2) << "the unreadable one stays";

    // Unlike removeTemplate(), this also discards the unreadable entries, in both lists.
    awaitOrFail(service().clearAll());
    EXPECT_TRUE(service().schedules().isEmpty());
    EXPECT_EQ(service().allTemplates().size(), ScheduleTemplates::builtIn().size());
    EXPECT_TRUE(StorageService::instance().getVorezSchedules().isEmpty());
    EXPECT_TRUE(StorageService::instance().getUserScheduleTemplates().isEmpty());
}

TEST_F(VorezScheduleServiceTest, InitRunsOnceAndStartsTheCheckOnTheDesktop)
{
    // An id is enough to make a schedule readable; the other fields take defaults.
    awaitOrFail(StorageService::instance().saveVorezSchedules({parse(R"({"id":"a"})")}));
    EXPECT_TRUE(service().isCheckRunning());
    EXPECT_EQ(service().schedules().size(), 1);

    // The store is emptied behind the service, so a second load would show up as 0 schedules.
    awaitOrFail(StorageService::instance().saveVorezSchedules({}));
    awaitOrFail(service().init());
    EXPECT_EQ(service().schedules().size(), 1) << "a second init does not load again";

    service().dispose();
    EXPECT_FALSE(service().isCheckRunning());
}

TEST_F(VorezScheduleServiceTest, PhoneFormStartsNoCheck)
{
    // Has to come before the first service() call, since that call runs init(), where the form
    // decides about the check.
    PlatformCaps::forceFormForTests(std::nullopt);
    EXPECT_FALSE(service().isCheckRunning());
}
