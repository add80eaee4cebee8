/*
 * Checks the local store against real files: what its setters write, what its readers make of
 * damaged or absent values, and how a legacy file is taken over. The store keeps one JSON
 * document, saved as text under a single key of the settings file, so the tests decode twice to
 * see it. StorageService and SettingsStore both hold state in memory; restart() drops both and
 * loads again, which shows what reached the disk. Readers answer bad data with a default or by
 * dropping entries, and the log lines show which of them reported it.
 */
#include "services/storage_service.h"

#include "await.h"
#include "models/instant_text.h"
#include "platform/desktop/desktop_programs.h"
#include "platform/platform_caps.h"
#include "storage/settings_store.h"
#include "test_environment.h"

#include <QDir>
#include <QFile>
#include <sys/stat.h>
#include <unistd.h>

namespace {

// The seeding helpers write the file and make the settings store forget what it read; a test then
// calls init() or restart() to load it.
class StorageServiceTest : public TestEnvironment
{
protected:
    void SetUp() override
    {
        TestEnvironment::SetUp();
        // The instance is shared within the process, so what an earlier test loaded has to go
        // before the first use here.
        StorageService::resetForTests();
        // The default block list depends on the platform. Fixing it lets the tests compare with
        // defaultApps() for Linux on whatever host they run.
        PlatformCaps::forceFormForTests(DesktopOs::linux);
    }
    void TearDown() override
    {
        StorageService::resetForTests();
        TestEnvironment::TearDown();
    }

    // Looked up at each call, because a reference kept across restart() would belong to the store
    // that was reset.
    StorageService &storage() { return StorageService::instance(); }

    QString settingsPath() const { return dataDir() + QStringLiteral("/app_preferences.json"); }
    QString legacyPath() const { return tempDir() + QStringLiteral("/kestrova_data.json"); }

    // A file that is absent or cannot be decoded gives null, which a test can tell from an empty
    // object.
    Json settingsFile() const
    {
        QFile file(settingsPath());
        if (!file.open(QIODevice::ReadOnly))
            return Json();
        return json::parse(file.readAll()).value_or(Json());
    }

    // The local store's document as the settings file holds it; null when absent.
    Json storedDocument() const
    {
        const Json file = settingsFile();
        const Json *text = json::member(file, "prefs.kestrova_store_v1");
        return text && text->is_string() ? json::parse(json::qstr(text->get<std::string>())).value_or(Json()) : Json();
    }

    // A settings file as an earlier run left it, with the store's text under its key.
    void seedStoredText(const QString &text)
    {
        Json file = Json::object();
        // The document goes in as a string, not as a nested object, which is the form that
        // storedDocument() unpacks.
        file["prefs.kestrova_store_v1"] = json::str(text);
        writeBytes(settingsPath(), QByteArray::fromStdString(file.dump()));
        // The settings store may have read the file already; forgetting it makes the next load see
        // the new bytes.
        SettingsStore::resetForTests();
    }

    void seedDocument(const Json &document) { seedStoredText(json::dump(document)); }

    // Returns void because the ASSERT_ macros need it. Their failure ends this helper, not the
    // test that called it.
    static void writeBytes(const QString &path, const QByteArray &bytes, int mode = 0600)
    {
        QFile file(path);
        ASSERT_TRUE(file.open(QIODevice::WriteOnly | QIODevice::Truncate));
        file.write(bytes);
        file.close();
        // Set explicitly, because the mode at creation is cut by the umask and an existing file
        // keeps its old one. The write bits in 0620 and 0602 could be lost otherwise.
        ASSERT_EQ(::chmod(QFile::encodeName(path).constData(), mode_t(mode)), 0);
    }

    // A new process: both stores forgotten, then loaded again.
    void restart()
    {
        // Both have to go: if the settings store stayed, values could come from its memory and the
        // file would go unread.
        StorageService::resetForTests();
        SettingsStore::resetForTests();
        awaitOrFail(storage().init());
    }

    QStringList linesStartingWith(const QString &prefix) const
    {
        QStringList out;
        for (const QString &line : logLines()) {
            if (line.startsWith(prefix))
                out.append(line);
        }
        return out;
    }
};

// The numbers agree with each other: 1 500 000 ms between start and end is 25 minutes, and the 60
// 000 ms offset fits inside, so reading the session back has nothing to correct.
VorezSession sampleSession()
{
    VorezSession session;
    session.id = QStringLiteral("sess_1741000000000");
    session.startedAt = 1'741'000'000'000;
    session.expiresAt = 1'741'001'500'000;
    session.durationMinutes = 25;
    session.blockedPackageNames = {QStringLiteral("discord"), QStringLiteral("steam")};
    session.mode = VorezMode::normal;
    session.appEarlyEndMs.insert(QStringLiteral("steam"), 60'000);
    return session;
}

TEST_F(StorageServiceTest, RecordsSurviveARestartThroughTheSettingsFile)
{
    awaitOrFail(storage().init());
    ProgressStats stats;
    stats.totalXp = 340;
    stats.sessionHistory.append(SessionRecord{.id = QStringLiteral("sess_9"), .timestamp = 9, .durationMinutes = 30});
    BlockingRule rule;
    rule.id = QStringLiteral("rule_1");
    rule.appPackageName = QStringLiteral("steam");
    rule.appName = QStringLiteral("Steam");
    rule.type = RuleType::usage;
    rule.dailyLimitMinutes = 45;
    QList<AppInfo> apps = DesktopPrograms::defaultApps(DesktopOs::linux);
    // Without a stored list the reader answers with these same defaults, so one entry is changed
    // to tell the two apart.
    apps[1].isBlocked = true;
    const QList<GatedApp> gated{
        GatedApp{.packageName = QStringLiteral("discord"), .appName = QStringLiteral("Discord"), .dailyOpenLimit = 3}};
    const DailyBudget budget{.enabled = true, .limitMinutes = 120, .allowedPackages = {QStringLiteral("code")}};
    const Json schedule = Json::parse(R"({"id":"s1","name":"Morning","isEnabled":true})");
    const Json profile = Json::parse(R"({"id":"u1","name":"Ada"})");
    const QDateTime expiry(QDate(2025, 3, 3), QTime(9, 30));

    awaitOrFail(storage().saveActiveSession(sampleSession()));
    awaitOrFail(storage().saveStats(stats));
    awaitOrFail(storage().saveApps(apps));
    awaitOrFail(storage().saveRules({rule}));
    awaitOrFail(storage().saveGatedApps(gated));
    awaitOrFail(storage().saveDailyBudget(budget));
    awaitOrFail(storage().saveVorezSchedules({schedule}));
    awaitOrFail(storage().saveUsageData({{QStringLiteral("steam"), 12}}));
    awaitOrFail(storage().saveUserProfile(profile));
    // Dark mode is on by default, so false after the restart has to come from the file.
    awaitOrFail(storage().saveDarkMode(false));
    awaitOrFail(storage().setOnboardingCompleted(true));
    awaitOrFail(storage().saveEmergencyPass(expiry));
    awaitOrFail(
        storage().saveCognitiveState({Json::parse(R"({"gameType":"stroop"})")}, Json::parse(R"({"stroop":5})")));
    awaitOrFail(storage().saveNotesAccountKey(QStringLiteral("u1")));

    restart();
    ASSERT_TRUE(storage().getActiveSession());
    // Compared through toJson(), so the check covers the fields that are written out.
    EXPECT_EQ(storage().getActiveSession()->toJson(), sampleSession().toJson());
    EXPECT_EQ(storage().getStats().toJson(), stats.toJson());
    ASSERT_EQ(storage().getApps().size(), apps.size());
    EXPECT_TRUE(storage().getApps().at(1).isBlocked);
    ASSERT_EQ(storage().getRules().size(), 1);
    EXPECT_EQ(storage().getRules().first().toJson(), rule.toJson());
    ASSERT_EQ(storage().getGatedApps().size(), 1);
    EXPECT_EQ(storage().getGatedApps().first().toJson(), gated.first().toJson());
    EXPECT_EQ(storage().getDailyBudget().toJson(), budget.toJson());
    EXPECT_EQ(storage().getVorezSchedules(), QList<Json>{schedule});
    EXPECT_EQ(storage().getUsageData(), (QMap<QString, int>{{QStringLiteral("steam"), 12}}));
    EXPECT_EQ(storage().getUserProfile(), profile);
    EXPECT_FALSE(storage().isDarkMode());
    EXPECT_TRUE(storage().isOnboardingCompleted());
    EXPECT_EQ(storage().getEmergencyPassExpiry(), expiry);
    EXPECT_EQ(storage().getCognitiveLevels(), Json::parse(R"({"stroop":5})"));
    EXPECT_EQ(storage().getNotesAccountKey(), QStringLiteral("u1"));
    // The session was the first value saved, and its key comes first in the document.
    EXPECT_EQ(storedDocument().begin().key(), "active_vorez_session");
}

TEST_F(StorageServiceTest, SetterBeforeInitChangesMemoryOnly)
{
    // The value is usable at once, but nothing may be written yet: a document made before loading
    // would replace the one on disk.
    awaitOrFail(storage().saveDarkMode(false));
    EXPECT_FALSE(storage().isDarkMode());
    EXPECT_FALSE(QFile::exists(settingsPath()));
}

TEST_F(StorageServiceTest, InitRunsOnceEvenAfterAFailure)
{
    // Damaged text makes init() log one line and leave the defaults in place.
    seedStoredText(QStringLiteral("{ not json"));
    awaitOrFail(storage().init());
    EXPECT_EQ(linesStartingWith(QStringLiteral("StorageService init error: ")).size(), 1);

    // The file is now readable and the settings store has forgotten the old text, so a second load
    // would turn dark mode off. It stays on and no second line appears: a failed init() still
    // counts as done.
    seedDocument(Json::parse(R"({"dark_mode_enabled":false})"));
    awaitOrFail(storage().init());
    EXPECT_TRUE(storage().isDarkMode());
    EXPECT_EQ(linesStartingWith(QStringLiteral("StorageService init error: ")).size(), 1);
}

TEST_F(StorageServiceTest, StoredDocumentThatIsNotAnObjectIsReplacedByTheFirstChange)
{
    // Valid JSON of the wrong shape: it parses, but it cannot hold the store's keys, so it is
    // reported with a message of its own.
    seedStoredText(QStringLiteral("[1,2]"));
    awaitOrFail(storage().init());
    EXPECT_TRUE(logged(QStringLiteral("StorageService init error: the stored document is not a JSON object")));
    awaitOrFail(storage().setOnboardingCompleted(true));
    // The list is not merged or kept; the new document holds just the key that was set.
    EXPECT_EQ(storedDocument(), Json::parse(R"({"onboarding_completed":true})"));
}

TEST_F(StorageServiceTest, LegacyFileIsImportedOnceAndLeftInPlace)
{
    const QByteArray legacy = R"({"dark_mode_enabled":false,"selected_learning_track":"Maths"})";
    writeBytes(legacyPath(), legacy);
    awaitOrFail(storage().init());
    EXPECT_FALSE(storage().isDarkMode());
    EXPECT_EQ(storage().getLearningTrack(), QStringLiteral("Maths"));
    // The import is written to the settings file during init(), without waiting for a first
    // change.
    EXPECT_EQ(storedDocument(), Json::parse(legacy.toStdString()));

    QFile file(legacyPath());
    ASSERT_TRUE(file.open(QIODevice::ReadOnly));
    EXPECT_EQ(file.readAll(), legacy);
    file.close();

    // The second start reads the settings store and ignores the file.
    writeBytes(legacyPath(), R"({"selected_learning_track":"Physics"})");
    restart();
    EXPECT_EQ(storage().getLearningTrack(), QStringLiteral("Maths"));
}

TEST_F(StorageServiceTest, StoredEmptyTextCountsAsMissing)
{
    // The key exists but holds no text. Taking that for a stored document would pass over the
    // legacy import, which is what sets the flag here.
    seedStoredText(QString());
    writeBytes(legacyPath(), R"({"onboarding_completed":true})");
    awaitOrFail(storage().init());
    EXPECT_TRUE(storage().isOnboardingCompleted());
}

// The cases put something at the legacy path that init() must refuse, and expect one line with the
// reason. Where there is content, it would set onboarding_completed, so a reader that accepted it
// would be noticed.
TEST_F(StorageServiceTest, UnsafeLegacyFileIsIgnoredWithOneLine)
{
    const QByteArray legacy = R"({"onboarding_completed":true})";
    const QString target = tempDir() + QStringLiteral("/elsewhere.json");
    struct Case
    {
        const char *name;
        std::function<void()> make;
        QString line;
    };
    const std::vector<Case> cases{
        {"symbolic link",
            [&] {
                // The target is an ordinary file of mode 0600 with valid content, so the link
                // itself is the one thing left to object to.
                writeBytes(target, legacy);
                ASSERT_TRUE(QFile::link(target, legacyPath()));
            },
            QStringLiteral("StorageService legacy file ignored: it is a symbolic link")},
        {"writable by group", [&] { writeBytes(legacyPath(), legacy, 0620); },
            QStringLiteral("StorageService legacy file ignored: it is writable by group or others")},
        {"writable by others", [&] { writeBytes(legacyPath(), legacy, 0602); },
            QStringLiteral("StorageService legacy file ignored: it is writable by group or others")},
        {"directory", [&] { ASSERT_TRUE(QDir().mkpath(legacyPath())); },
            QStringLiteral("StorageService legacy file ignored: it is not a regular file")},
        // A FIFO would block a plain open until a writer came.
        {"fifo", [&] { ASSERT_EQ(::mkfifo(QFile::encodeName(legacyPath()).constData(), 0600), 0); },
            QStringLiteral("StorageService legacy file ignored: it is not a regular file")},
        {"another user's file",
            [&] {
                // The mode stays 0600, so ownership is the difference that has to be reported.
                writeBytes(legacyPath(), legacy);
                ASSERT_EQ(::chown(QFile::encodeName(legacyPath()).constData(), 65534, 65534), 0);
            },
            QStringLiteral("StorageService legacy file ignored: it belongs to another user")},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        // string_view compares the characters; comparing two char pointers would compare
        // addresses.
        if (std::string_view(c.name) == "another user's file" && ::geteuid() != 0)
            continue; // only root can give a file away
        // Clears what the previous case left. QFile::remove() takes files, links and FIFOs but not
        // a directory, which the recursive call then removes.
        QFile::remove(target);
        QFile::remove(legacyPath());
        QDir(legacyPath()).removeRecursively();
        // A failed ASSERT_ inside ends just the lambda, so the checks below still run.
        c.make();
        // Counted after make(), so the comparison covers the lines of this start alone.
        const qsizetype linesBefore = logLines().size();
        restart();
        EXPECT_FALSE(storage().isOnboardingCompleted());
        EXPECT_EQ(logLines().mid(linesBefore), QStringList{c.line});
        // Nothing was imported. This also keeps the cases apart, as a stored document would win
        // over the legacy file at the next start.
        EXPECT_TRUE(storedDocument().is_null());
    }
}

TEST_F(StorageServiceTest, ClearAllEmptiesEverySubsystemsKeys)
{
    awaitOrFail(storage().init());
    // This key lies beside the store's document in the same file and is not part of that document.
    awaitOrFail(SettingsStore::instance().setString(QStringLiteral("auth_token"), QStringLiteral("secret")));
    awaitOrFail(storage().saveDarkMode(false));
    awaitOrFail(storage().saveStats(ProgressStats{.totalXp = 500}));

    awaitOrFail(storage().clearAll());
    // The whole file is emptied, not just the document's key, and it remains as an empty object.
    EXPECT_EQ(settingsFile(), Json::object());
    // Memory is reset as well, without a restart: dark mode is back at its default.
    EXPECT_TRUE(storage().isDarkMode());
    EXPECT_EQ(storage().getStats().totalXp, 0);

    awaitOrFail(storage().saveDarkMode(true));
    // One key: the next write brings back neither the other subsystem's value nor the old stats.
    EXPECT_EQ(settingsFile().size(), 1u);
    EXPECT_EQ(storedDocument(), Json::parse(R"({"dark_mode_enabled":true})"));
}

TEST_F(StorageServiceTest, OverlappingSettersEndWithTheWholeDocument)
{
    awaitOrFail(storage().init());
    // QCoro tasks start running when they are called, so the four setters have all begun before
    // the first is awaited. However their writes interleave, the file has to end with all four
    // values.
    std::vector<QCoro::Task<void>> writes;
    writes.push_back(storage().saveDarkMode(false));
    writes.push_back(storage().saveUserName(QStringLiteral("Ada")));
    writes.push_back(storage().setLastScheduledSessionKey(QStringLiteral("s1@1000")));
    writes.push_back(storage().markAppSelectionReset());
    // A task can be moved but not copied, hence the reference and the move.
    for (auto &write : writes)
        awaitOrFail(std::move(write));
    EXPECT_EQ(storedDocument(),
        Json::parse(R"({"dark_mode_enabled":false,"user_display_name":"Ada",)"
                    R"("last_scheduled_session_key":"s1@1000","apps_selection_reset_v2":true})"));
}

TEST_F(StorageServiceTest, DayMarksCountOnlyOnTheirDate)
{
    // One minute before midnight, so advancing by 60 000 ms reaches 00:00 on 8 March.
    clock->set(QDateTime(QDate(2025, 3, 7), QTime(23, 59)));
    awaitOrFail(storage().init());
    awaitOrFail(storage().markDailyChallengeDone());
    awaitOrFail(storage().setBonusChallengeUnlocked(true));
    // The mark is stored as a date, not as a flag, so it lapses by comparison with today and
    // nothing has to reset it at midnight.
    EXPECT_EQ(storedDocument().value("daily_challenge_done_date", ""), "2025-03-07");
    EXPECT_TRUE(storage().isDailyChallengeDone());
    EXPECT_TRUE(storage().isBonusChallengeUnlocked());

    clock->advance(60'000);
    EXPECT_FALSE(storage().isDailyChallengeDone());
    EXPECT_FALSE(storage().isBonusChallengeUnlocked());

    awaitOrFail(storage().setBonusChallengeUnlocked(false));
    // Taking this mark back removes its key, whereas the emergency pass below keeps its key and
    // stores null. The reader takes that null for no pass.
    EXPECT_FALSE(storedDocument().contains("bonus_challenge_unlocked_date"));
    awaitOrFail(storage().saveEmergencyPass(std::nullopt));
    EXPECT_TRUE(storedDocument().contains("rewarded_emergency_expiry"));
    EXPECT_TRUE(storedDocument()["rewarded_emergency_expiry"].is_null());
    EXPECT_EQ(storage().getEmergencyPassExpiry(), std::nullopt);
}

TEST_F(StorageServiceTest, ActiveSessionReader)
{
    const Json session = sampleSession().toJson();
    struct Case
    {
        const char *name;
        // Null means that the document is built without the key.
        Json stored;
        bool readable;
        QString line;
    };
    // A missing session is an ordinary state and logs nothing, while a damaged one logs what is
    // wrong with it. 9223372036854775807 is the largest signed 64-bit value: a whole number, yet
    // refused as an instant.
    const std::vector<Case> cases{
        {"object", session, true, {}},
        {"JSON text", json::str(json::dump(session)), true, {}},
        {"missing", Json(), false, {}},
        {"undecodable text", "{oops", false,
            QStringLiteral(
                "Error decoding active session: \"active_vorez_session\" holds text that is not valid JSON")},
        {"without id", Json::parse(R"({"startedAt":1,"expiresAt":2,"durationMinutes":3})"), false,
            QStringLiteral("Error decoding active session: VorezSession: \"id\" is missing or not text")},
        {"startedAt as text", Json::parse(R"({"id":"a","startedAt":"1","expiresAt":2,"durationMinutes":3})"), false,
            QStringLiteral(
                "Error decoding active session: VorezSession: \"startedAt\" is missing or not a whole number")},
        {"expiresAt past year 9999",
            Json::parse(R"({"id":"a","startedAt":1,"expiresAt":9223372036854775807,"durationMinutes":3})"), false,
            QStringLiteral(
                "Error decoding active session: VorezSession: \"expiresAt\" is not an instant between 1970 and 9999")},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        Json document = Json::object();
        if (!c.stored.is_null())
            document["active_vorez_session"] = c.stored;
        seedDocument(document);
        const qsizetype linesBefore = logLines().size();
        restart();
        const std::optional<VorezSession> read = storage().getActiveSession();
        EXPECT_EQ(read.has_value(), c.readable);
        if (read) {
            // The object and its text form have to read as the same session.
            EXPECT_EQ(read->toJson(), session);
        }
        // The full list of new lines is compared, so a successful read has to be silent too.
        EXPECT_EQ(logLines().mid(linesBefore), c.line.isEmpty() ? QStringList() : QStringList{c.line});
    }
}

TEST_F(StorageServiceTest, ListReadersDropOnlyUnreadableEntries)
{
    const Json goodApp = Json::parse(R"({"id":"a","name":"A","packageName":"a","category":"Games","isBlocked":true})");
    const Json goodRule = Json::parse(R"({"id":"r","appPackageName":"a","appName":"A"})");
    // The first entry of each list is readable. The others are broken in one place: no category, a
    // limit of 30.5, no package name, a numeric name. The bare 5 is not an object at all.
    seedDocument(Json{
        {"blocked_apps_list", Json::array({goodApp, Json::parse(R"({"id":"b","name":"B","packageName":"b"})")})},
        {"blocking_rules_list",
            Json::array({goodRule,
                Json::parse(R"({"id":"r2","appPackageName":"a","appName":"A",)"
                            R"("dailyLimitMinutes":30.5})")})},
        {"gated_apps_list",
            Json::array({Json::parse(R"({"packageName":"g","appName":"G"})"),
                Json::parse(R"({"appName":"no package"})"), Json::parse(R"({"packageName":"h","appName":7})"), 5})},
    });
    awaitOrFail(storage().init());

    const QList<AppInfo> apps = storage().getApps();
    ASSERT_EQ(apps.size(), 1);
    EXPECT_EQ(apps.first().toJson()["id"], "a");
    EXPECT_EQ(linesStartingWith(QStringLiteral("StorageService getApps error: ")),
        QStringList{QStringLiteral("StorageService getApps error: AppInfo: \"category\" is missing or not text")});

    const QList<BlockingRule> rules = storage().getRules();
    ASSERT_EQ(rules.size(), 1);
    EXPECT_EQ(rules.first().id, QStringLiteral("r"));
    EXPECT_EQ(linesStartingWith(QStringLiteral("StorageService getRules error: ")),
        QStringList{QStringLiteral(
            "StorageService getRules error: BlockingRule: \"dailyLimitMinutes\" is not a whole number")});

    const QList<GatedApp> gated = storage().getGatedApps();
    ASSERT_EQ(gated.size(), 1);
    EXPECT_EQ(gated.first().packageName, QStringLiteral("g"));
    // Three of the four gated entries were dropped, but two lines are logged.
    EXPECT_EQ(linesStartingWith(QStringLiteral("StorageService getGatedApps error: ")).size(), 2);
}

TEST_F(StorageServiceTest, BlockListFallsBackToTheDefaults)
{
    const QList<AppInfo> defaults = DesktopPrograms::defaultApps(DesktopOs::linux);
    // No list, an empty one, one without a readable entry and a value that is not a list all lead
    // to the same defaults.
    for (const Json &stored : {Json(), Json::array(), Json::parse(R"([{"id":"a"}])"), Json("text")}) {
        SCOPED_TRACE(stored.dump());
        Json document = Json::object();
        if (!stored.is_null())
            document["blocked_apps_list"] = stored;
        seedDocument(document);
        restart();
        const QList<AppInfo> apps = storage().getApps();
        ASSERT_EQ(apps.size(), defaults.size());
        for (qsizetype i = 0; i < apps.size(); ++i)
            EXPECT_EQ(apps.at(i).toJson(), defaults.at(i).toJson());
    }
}

TEST_F(StorageServiceTest, ScalarAndObjectReaders)
{
    // Mixes values of a wrong type or out of range with two that are JSON text, progress_stats and
    // saved_user_profile, which their readers decode.
    seedDocument(Json::parse(R"({
        "progress_stats": "{\"totalXp\": 250}",
        "apps_selection_reset_v2": "true",
        "app_usage_today": {"a": 3, "b": 2.5},
        "app_usage_reset_date": "2025-03-02T00:00:00.000",
        "vorez_schedules_v1": [1, {"id": "s1"}, "s", {"id": "s2"}],
        "last_scheduled_session_key": 42,
        "last_session_settings": [1],
        "daily_budget": {"limitMinutes": 5, "allowedPackages": ["a", "a", ""]},
        "phone_only_allowed": ["a", 3, "b"],
        "phone_only_minutes": 12.9,
        "saved_user_profile": "{\"id\": \"u1\"}",
        "onboarding_completed": "yes",
        "dark_mode_enabled": 0,
        "cognitive_levels_v1": [],
        "rewarded_emergency_expiry": "soon",
        "notes_account_key": "u1"
    })"));
    awaitOrFail(storage().init());
    EXPECT_EQ(storage().getStats().totalXp, 250);
    // A field that the stored stats leave out takes its default, here 1.
    EXPECT_EQ(storage().getStats().streakDays, 1);
    // The text true is not the boolean, so the reset still counts as due.
    EXPECT_TRUE(storage().needsAppSelectionReset());
    // The fractional 2.5 for b discards the whole map, including the valid 3 for a.
    EXPECT_TRUE(storage().getUsageData().isEmpty());
    EXPECT_EQ(storage().getLastUsageResetDate(), QDateTime(QDate(2025, 3, 2), QTime(0, 0)));
    // Here the bad entries alone are dropped: the number and the string go, and the two objects
    // keep their order.
    EXPECT_EQ(
        storage().getVorezSchedules(), (QList<Json>{Json::parse(R"({"id":"s1"})"), Json::parse(R"({"id":"s2"})")}));
    EXPECT_EQ(storage().getLastScheduledSessionKey(), std::nullopt);
    EXPECT_EQ(storage().getLastSessionSettings(), std::nullopt);
    const DailyBudget budget = storage().getDailyBudget();
    // The stored 5 is raised to 15.
    EXPECT_EQ(budget.limitMinutes, 15);
    // The repeated name and the empty one are removed.
    EXPECT_EQ(budget.allowedPackages, QStringList{QStringLiteral("a")});
    EXPECT_EQ(storage().getPhoneOnlyAllowed(), (QStringList{QStringLiteral("a"), QStringLiteral("b")}));
    // 12.9 is cut to a whole number, not rounded.
    EXPECT_EQ(storage().getPhoneOnlyMinutes(), 12);
    EXPECT_EQ(storage().getUserProfile(), Json::parse(R"({"id":"u1"})"));
    EXPECT_FALSE(storage().isOnboardingCompleted());
    // The number 0 is not taken for false, so the default stays.
    EXPECT_TRUE(storage().isDarkMode());
    EXPECT_EQ(storage().getLearningTrack(), QStringLiteral("System Design"));
    EXPECT_EQ(storage().getCognitiveLevels(), Json::object());
    EXPECT_EQ(storage().getEmergencyPassExpiry(), std::nullopt);
    EXPECT_EQ(storage().getNotesAccountKey(), QStringLiteral("u1"));
    // These fallbacks are silent, unlike those of the list readers for blocked apps, rules and
    // gated apps.
    EXPECT_TRUE(logLines().isEmpty());
}

TEST_F(StorageServiceTest, ReadersWithoutStoredValues)
{
    // Neither a settings file nor a legacy file was written, as at a first start.
    awaitOrFail(storage().init());
    EXPECT_EQ(storage().getActiveSession(), std::nullopt);
    EXPECT_EQ(storage().getStats().toJson(), ProgressStats().toJson());
    EXPECT_TRUE(storage().needsAppSelectionReset());
    EXPECT_TRUE(storage().getRules().isEmpty());
    EXPECT_TRUE(storage().getGatedApps().isEmpty());
    EXPECT_EQ(storage().getDailyBudget().toJson(), DailyBudget().toJson());
    EXPECT_EQ(storage().getUserProfile(), std::nullopt);
    EXPECT_EQ(storage().getPhoneOnlyMinutes(), std::nullopt);
    // An empty object, whereas getUserProfile() gives no value at all.
    EXPECT_EQ(storage().getLevelProgress(), Json::object());
    EXPECT_TRUE(storage().getCognitiveHistory().isEmpty());
    EXPECT_FALSE(storage().isDailyChallengeDone());
    EXPECT_TRUE(logLines().isEmpty());
}

TEST_F(StorageServiceTest, StoredProgramOffsetsStayWithinTheSession)
{
    // Start and end are equal, so the session has no length. The first offset is larger than a
    // 64-bit integer can hold and the second is negative; both have to be brought into the
    // session's range, which here leaves 0.
    seedDocument(Json::parse(R"({"active_vorez_session":{"id":"","startedAt":1,"expiresAt":1,"durationMinutes":6,
                                 "appEarlyEndMs":{"":60999999999999999900},"appLateStartMs":{"":-5}}})"));
    awaitOrFail(storage().init());
    const std::optional<VorezSession> read = storage().getActiveSession();
    ASSERT_TRUE(read);
    EXPECT_EQ(read->appEarlyEndMs.value(QString()), 0);
    EXPECT_EQ(read->appLateStartMs.value(QString()), 0);
    // With the offset at 0, the program's end is the session's own expiresAt, 1.
    EXPECT_EQ(read->appExpiresAt(QString()), 1);
    EXPECT_EQ(read->appRemainingMilliseconds(QString()), 0);
}

TEST_F(StorageServiceTest, UnreadableStoredValuesLogUnderTheirReaders)
{
    // The document itself is readable, so init() succeeds and the damage shows up in the single
    // readers.
    seedDocument(Json::parse(R"({"daily_budget":"big","progress_stats":"{bad","saved_user_profile":"nope",
                                 "blocking_rules_list":{"r":1}})"));
    awaitOrFail(storage().init());
    EXPECT_EQ(storage().getDailyBudget().toJson(), DailyBudget().toJson());
    EXPECT_EQ(storage().getStats().toJson(), ProgressStats().toJson());
    EXPECT_EQ(storage().getUserProfile(), std::nullopt);
    EXPECT_TRUE(storage().getRules().isEmpty());
    // Two lines for four damaged values: the stats and the profile fall back without a word.
    EXPECT_EQ(logLines(),
        (QStringList{QStringLiteral("StorageService getDailyBudget error: the stored value is not an object"),
            QStringLiteral("StorageService getRules error: the stored value is not a list")}));
}

} // namespace
