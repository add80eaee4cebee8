/*
 * Puts a signed-in account, a scripted phone or a counted start on top of the controller fixture,
 * and reads back what the controller sent or queued. The start path goes from the back end to the
 * stored profile, then to the controller's init and a drain. The readers look at the test back
 * end's recorded requests and at the raw settings entry of the queue.
 */
#include "brain_fixture.h"

#include "await.h"
#include "models/me_result.h"
#include "services/api_service.h"
#include "services/storage_service.h"
#include "services/sync_queue_service.h"
#include "state/vorez_controller.h"
#include "storage/settings_store.h"

void BrainFixture::TearDown()
{
    // The base teardown still drains and disposes the controller, so the scripted phone has to
    // outlive it.
    ControllerFixture::TearDown();
    phone.reset();
}

void BrainFixture::start()
{
    watch();
    awaitOrFail(controller().init());
    drain();
    // Changes raised by init and its background work are dropped, so a test counts from zero.
    notifications = 0;
}

void BrainFixture::prepareSignedIn()
{
    signIn();
    const MeResult me = awaitOrFail(ApiService::instance().fetchMe());
    ASSERT_TRUE(me.body && me.body->contains("user"));
    awaitOrFail(StorageService::instance().init());
    awaitOrFail(StorageService::instance().saveUserProfile(me.body->at("user")));
}

void BrainFixture::startSignedIn()
{
    prepareSignedIn();
    start();
}

void BrainFixture::useScriptedPhone()
{
    usePhoneForm();
    controller(); // builds the client and its stand-in, whose answerer the script replaces
    phone = std::make_unique<ScriptedBlockingService>();
}

void BrainFixture::watch()
{
    notifications = 0;
    // The controller is also the context object, so the connection ends with it and a rebuilt
    // controller needs a new watch().
    QObject::connect(&controller(), &ChangeNotifier::changed, &controller(), [this] { ++notifications; });
}

CognitiveGameResult BrainFixture::resultOf(CognitiveGameType game, int xp, int score, double accuracy)
{
    return CognitiveGameResult{.gameType = game,
        .gameName = displayName(game),
        .gameCode = code(game),
        .score = score,
        .accuracy = accuracy,
        .meanReactionTimeMs = 420,
        .difficultyLevel = 4,
        .xpEarned = xp,
        .insight = QStringLiteral("Sharp today."),
        .metrics = Json{{"rounds", 5}}};
}

QList<Json> BrainFixture::brainLogs() const
{
    QList<Json> bodies;
    for (const BackendRequest &request : backend->requestsTo(QStringLiteral("/api/brain/log")))
        bodies.append(request.json());
    return bodies;
}

int BrainFixture::requestCount(const QString &path) const
{
    return int(backend->requestsTo(path).size());
}

int BrainFixture::queued(const QString &endpoint) const
{
    int count = 0;
    const QStringList entries
        = SettingsStore::instance().getStringList(SyncQueueService::queueKey).value_or(QStringList{});
    for (const QString &entry : entries) {
        // An entry that does not parse as JSON is skipped, not counted.
        const std::optional<Json> decoded = json::parse(entry);
        if (decoded && json::readString(*decoded, "endpoint") == endpoint)
            ++count;
    }
    return count;
}
