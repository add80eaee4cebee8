/*
 * Checks a timed blocking session and the quick-start settings that share its modes and
 * activities. A session is read from JSON with strict identity and times but lenient options, and
 * its per-app offsets are held within its own length. Elapsed and remaining time are worked out
 * from the clock on each call, so tests set or advance the fixture's clock before asking. Sums at
 * the ends of the 64-bit range must stop at the limit instead of wrapping.
 */
#include "models/quick_start_settings.h"
#include "models/record_format_error.h"
#include "models/vorez_session.h"

#include "test_environment.h"

#include <limits>

namespace {

using VorezSessionTest = TestEnvironment;

// Holds just the four values a session cannot be read without. The span from 1000 to 61000 is
// 60,000 ms, the bound that the offset tests rely on.
Json minimal()
{
    return Json::parse(R"({"id":"sess_1","startedAt":1000,"expiresAt":61000,"durationMinutes":1})");
}

// The object is taken by value, so the caller's record stays as it was, and nested calls can set
// several keys in turn. An existing key is replaced.
Json withMember(Json object, const char *key, Json value)
{
    object[key] = std::move(value);
    return object;
}

TEST_F(VorezSessionTest, RequiredValuesFailTheRead)
{
    // Each record breaks one requirement. The value 253,402,300,800,000 is the first millisecond
    // of year 10000, one past the last allowed instant, just as -1 is one before the first. The
    // 64-bit extremes must be refused too, without overflowing during the check.
    Json withoutId = minimal();
    withoutId.erase("id");
    // Times are instants from 1970 to the end of year 9999.
    for (const Json &stored : {withoutId, withMember(minimal(), "id", 5), withMember(minimal(), "startedAt", "1000"),
             withMember(minimal(), "expiresAt", 1.5), withMember(minimal(), "durationMinutes", nullptr), Json::array(),
             Json(), withMember(minimal(), "startedAt", -1), withMember(minimal(), "expiresAt", 253'402'300'800'000),
             withMember(minimal(), "startedAt", std::numeric_limits<qint64>::max()),
             withMember(minimal(), "expiresAt", std::numeric_limits<qint64>::min())}) {
        SCOPED_TRACE(stored.dump());
        EXPECT_THROW(VorezSession::fromJson(stored), RecordFormatError);
    }
}

TEST_F(VorezSessionTest, MissingAndUnknownValuesReadAsDefaults)
{
    // Options that are not recognised fall back instead of failing: "done" becomes active, and a
    // single text in place of the package list gives an empty list.
    const VorezSession session = VorezSession::fromJson(
        withMember(withMember(withMember(minimal(), "status", "done"), "activityType", "DeepWork"),
            "blockedPackageNames", "steam"));
    EXPECT_EQ(session.mode, VorezMode::force);
    EXPECT_EQ(session.activityType, VorezActivityType::aiLearning);
    EXPECT_EQ(session.status, SessionStatus::active);
    EXPECT_TRUE(session.blockedPackageNames.isEmpty());
    EXPECT_EQ(session.learningTopic, std::nullopt);
    EXPECT_EQ(session.creditMinutes, std::nullopt);
    EXPECT_FALSE(session.blockAllApps);

    EXPECT_EQ(VorezSession::fromJson(withMember(minimal(), "mode", "normal")).mode, VorezMode::normal);
    // Names are matched with case, so "Normal" is unknown and falls back to force, just as
    // "DeepWork" did above.
    EXPECT_EQ(VorezSession::fromJson(withMember(minimal(), "mode", "Normal")).mode, VorezMode::force);
    EXPECT_EQ(VorezSession::fromJson(withMember(minimal(), "status", "cancelled")).status, SessionStatus::cancelled);
}

TEST_F(VorezSessionTest, OffsetMapsReadOnlyNumbersWithinTheSession)
{
    // The minimal session lasts 60 s: an offset is held within 0 and that.
    const struct
    {
        Json stored;
        QMap<QString, qint64> read;
    } cases[] = {
        {Json::array({1, 2}), {}},
        {"text", {}},
        {Json::parse(R"({"steam":1500.7,"discord":"x","vlc":-2})"),
            {{QStringLiteral("steam"), 1500}, {QStringLiteral("vlc"), 0}}},
        {Json::parse(R"({"a":60000,"b":60001,"c":60999999999999999900,"d":1e300,"e":-1e300,"f":-9223372036854775808})"),
            {{QStringLiteral("a"), 60'000}, {QStringLiteral("b"), 60'000}, {QStringLiteral("c"), 60'000},
                {QStringLiteral("d"), 60'000}, {QStringLiteral("e"), 0}, {QStringLiteral("f"), 0}}},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.stored.dump());
        // Both maps follow the same rules, so each case is run through both keys.
        EXPECT_EQ(VorezSession::fromJson(withMember(minimal(), "appEarlyEndMs", c.stored)).appEarlyEndMs, c.read);
        EXPECT_EQ(VorezSession::fromJson(withMember(minimal(), "appLateStartMs", c.stored)).appLateStartMs, c.read);
    }

    // A session that ends before it starts has no room for an offset.
    const VorezSession backwards = VorezSession::fromJson(
        withMember(withMember(minimal(), "expiresAt", 500), "appEarlyEndMs", Json::parse(R"({"steam":100})")));
    EXPECT_EQ(backwards.appEarlyEndMs.value(QStringLiteral("steam")), 0);
}

TEST_F(VorezSessionTest, TimesSaturateInsteadOfOverflowing)
{
    constexpr qint64 highest = std::numeric_limits<qint64>::max();
    constexpr qint64 lowest = std::numeric_limits<qint64>::min();
    const QString app = QStringLiteral("vlc");
    // These sessions are built directly because the reader would refuse such times and clamp such
    // offsets. In the first, highest - 5 plus highest must stop at highest. In the third,
    // subtracting -10 would pass the top, and so would taking the clock's -1000 from the end. Once
    // the end has passed, the remaining time is 0, not negative.
    const struct
    {
        const char *name;
        VorezSession session;
        qint64 now;
        qint64 appStarted, appExpires, remaining, appRemaining;
    } cases[] = {
        {"late start past the end of time",
            {.startedAt = highest - 5, .expiresAt = highest, .appLateStartMs = {{app, highest}}}, 0, highest, highest,
            highest, highest},
        {"early end before the start of time",
            {.startedAt = 0, .expiresAt = lowest + 5, .appEarlyEndMs = {{app, highest}}}, 0, 0, lowest, 0, 0},
        {"negative early end", {.startedAt = 0, .expiresAt = highest, .appEarlyEndMs = {{app, -10}}}, -1'000, 0,
            highest, highest, highest},
        {"negative late start", {.startedAt = lowest, .expiresAt = 0, .appLateStartMs = {{app, -1}}}, 5, lowest, 0, 0,
            0},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.name);
        // The remaining times depend on the clock, so it has to be set before the checks of each
        // case.
        clock->set(QDateTime::fromMSecsSinceEpoch(c.now));
        EXPECT_EQ(c.session.appStartedAt(app), c.appStarted);
        EXPECT_EQ(c.session.appExpiresAt(app), c.appExpires);
        EXPECT_EQ(c.session.remainingMilliseconds(), c.remaining);
        EXPECT_EQ(c.session.appRemainingMilliseconds(app), c.appRemaining);
    }
}

TEST_F(VorezSessionTest, JsonTextHasTwelveKeysUntilOptionalsAreSet)
{
    // An unset topic is written as null and belongs to the twelve keys, whereas the back-end id,
    // the credit, the block-all flag and both offset maps appear once they hold something.
    VorezSession session = VorezSession::fromJson(minimal());
    EXPECT_EQ(session.toJson().dump(),
        R"({"id":"sess_1","startedAt":1000,"expiresAt":61000,"durationMinutes":1,"blockedPackageNames":[],)"
        R"("mode":"force","activityType":"aiLearning","learningTopic":null,"status":"active",)"
        R"("distractionsBlockedCount":0,"learningMinutes":0,"challengesSolved":0})");

    session.blockedPackageNames = {QStringLiteral("steam"), QStringLiteral("vlc")};
    session.activityType = VorezActivityType::silentVorez;
    session.learningTopic = QStringLiteral("Rust");
    session.backendSessionId = QStringLiteral("b7");
    session.creditMinutes = 12;
    session.blockAllApps = true;
    // Both offsets lie well under the session's 60,000 ms, so reading the text back does not clamp
    // them and the final round trip can match exactly.
    session.appEarlyEndMs.insert(QStringLiteral("vlc"), 500);
    session.appLateStartMs.insert(QStringLiteral("steam"), 700);
    const Json written = session.toJson();
    EXPECT_EQ(written.dump(),
        R"({"id":"sess_1","startedAt":1000,"expiresAt":61000,"durationMinutes":1,"blockedPackageNames":["steam","vlc"],)"
        R"("mode":"force","activityType":"silentVorez","learningTopic":"Rust","status":"active",)"
        R"("distractionsBlockedCount":0,"learningMinutes":0,"challengesSolved":0,"backendSessionId":"b7",)"
        R"("creditMinutes":12,"blockAllApps":true,"appEarlyEndMs":{"vlc":500},"appLateStartMs":{"steam":700}})");
    EXPECT_EQ(VorezSession::fromJson(written).toJson(), written);
}

TEST_F(VorezSessionTest, TimesFollowTheClock)
{
    // Times are built from the fixture's clock: a ten-minute session, looked at after five
    // minutes, is half done with 300,000 ms left.
    const qint64 start = clock->nowMs();
    VorezSession session{
        .id = QStringLiteral("s"), .startedAt = start, .expiresAt = start + 600'000, .durationMinutes = 10};
    clock->advance(300'000);
    EXPECT_TRUE(session.isEffectivelyActive());
    EXPECT_EQ(session.remainingMilliseconds(), 300'000);
    EXPECT_DOUBLE_EQ(session.progressFraction(), 0.5);

    // The early end moves this app's finish to 500,000 ms after the start; with 300,000 gone,
    // 200,000 remain. The late start shifts its beginning and does not shorten that remainder. An
    // app without an entry uses the session's own times.
    session.appEarlyEndMs.insert(QStringLiteral("vlc"), 100'000);
    session.appLateStartMs.insert(QStringLiteral("vlc"), 50'000);
    EXPECT_EQ(session.appStartedAt(QStringLiteral("vlc")), start + 50'000);
    EXPECT_EQ(session.appExpiresAt(QStringLiteral("vlc")), start + 500'000);
    EXPECT_EQ(session.appRemainingMilliseconds(QStringLiteral("vlc")), 200'000);
    EXPECT_EQ(session.appExpiresAt(QStringLiteral("steam")), start + 600'000);

    // Now 700,000 ms have passed, beyond the 600,000 of the session: remaining times stop at 0 and
    // progress at 1.
    clock->advance(400'000);
    EXPECT_FALSE(session.isEffectivelyActive());
    EXPECT_EQ(session.remainingMilliseconds(), 0);
    EXPECT_EQ(session.appRemainingMilliseconds(QStringLiteral("vlc")), 0);
    EXPECT_DOUBLE_EQ(session.progressFraction(), 1.0);

    // A session of zero minutes counts as complete even at its very start, so the fraction needs
    // no division by its length.
    session.durationMinutes = 0;
    clock->set(QDateTime::fromMSecsSinceEpoch(start));
    EXPECT_DOUBLE_EQ(session.progressFraction(), 1.0);
    // The clock is back at the start, within the session's times, so the status alone makes it
    // inactive.
    session.status = SessionStatus::completed;
    EXPECT_FALSE(session.isEffectivelyActive());
}

TEST_F(VorezSessionTest, PerAppTimes)
{
    // Per-app times exist when at least two blocked programs differ. An equal offset for both is
    // not a difference, but one program with 5 and another without an entry is, as a missing
    // offset counts as 0. Offsets of programs that are not blocked are ignored.
    const struct
    {
        const char *name;
        QStringList packages;
        QMap<QString, qint64> earlyEnd;
        QMap<QString, qint64> lateStart;
        bool perApp;
    } cases[] = {
        {"no programs", {}, {}, {}, false},
        {"one program with offsets", {QStringLiteral("a")}, {{QStringLiteral("a"), 5}}, {{QStringLiteral("a"), 5}},
            false},
        {"shared ends", {QStringLiteral("a"), QStringLiteral("b")},
            {{QStringLiteral("a"), 5}, {QStringLiteral("b"), 5}}, {}, false},
        {"one ends early", {QStringLiteral("a"), QStringLiteral("b")}, {{QStringLiteral("a"), 5}}, {}, true},
        {"one starts late", {QStringLiteral("a"), QStringLiteral("b")}, {}, {{QStringLiteral("b"), 5}}, true},
        {"offset of a program not blocked", {QStringLiteral("a")}, {{QStringLiteral("z"), 5}}, {}, false},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.name);
        const VorezSession session{.id = QStringLiteral("s"),
            .startedAt = 0,
            .expiresAt = 100,
            .blockedPackageNames = c.packages,
            .appEarlyEndMs = c.earlyEnd,
            .appLateStartMs = c.lateStart};
        EXPECT_EQ(session.hasPerAppTimes(), c.perApp);
    }
}

// The back end's names differ from the ones stored in the session's JSON, where the first is
// "aiLearning" and not "learning", so the two spellings must not be interchanged.
TEST_F(VorezSessionTest, ActivityNamesForTheBackEnd)
{
    EXPECT_EQ(backendActivityName(VorezActivityType::aiLearning), QStringLiteral("learning"));
    EXPECT_EQ(backendActivityName(VorezActivityType::brainTraining), QStringLiteral("brain_training"));
    EXPECT_EQ(backendActivityName(VorezActivityType::deepWork), QStringLiteral("deep_work"));
    EXPECT_EQ(backendActivityName(VorezActivityType::silentVorez), QStringLiteral("silent_vorez"));
}

TEST_F(VorezSessionTest, QuickStartSettingsReader)
{
    // Minutes are cut and held within 5 to 1440, so 3 and -7.5 give 5, and 1e300 gives 1440. A
    // value that is not a number, even the text "30", gives the default 25.
    const struct
    {
        Json minutes;
        int read;
    } cases[] = {{3, 5}, {2000, 1440}, {30.9, 30}, {"30", 25}, {nullptr, 25}, {-7.5, 5}, {1e300, 1440}};
    for (const auto &c : cases) {
        SCOPED_TRACE(c.minutes.dump());
        EXPECT_EQ(QuickStartSettings::fromJson(Json{{"durationMinutes", c.minutes}}).durationMinutes, c.read);
    }
    const QuickStartSettings read
        = QuickStartSettings::fromJson(Json::parse(R"({"mode":"normal","activityType":"x"})"));
    EXPECT_EQ(read.mode, VorezMode::normal);
    // An unknown activity falls back to deep work here, whereas a session falls back to
    // aiLearning; the two readers do not share one default.
    EXPECT_EQ(read.activityType, VorezActivityType::deepWork);
    EXPECT_EQ(QuickStartSettings::fromJson(Json::object()).mode, VorezMode::force);
    EXPECT_EQ(QuickStartSettings().toJson().dump(),
        R"({"durationMinutes":25,"mode":"force","activityType":"deepWork","learningTopic":null})");
}

} // namespace
