/*
 * Gives each test its own folder and resets the process-wide services both before and after it, so
 * that nothing leaks between tests in either direction.
 */
#include "test_environment.h"

#include "app_paths.h"
#include "channels/binary_messenger.h"
#include "debug_log.h"
#include "platform/clock_format.h"
#include "services/firestore_service.h"
#include "storage/settings_store.h"

void TestEnvironment::SetUp()
{
    m_root = std::make_unique<QTemporaryDir>();
    // When this fails, GoogleTest skips the test body but still runs TearDown, which copes with
    // the null clock.
    ASSERT_TRUE(m_root->isValid());
    AppPaths::setTestRoot(m_root->path());
    SettingsStore::resetForTests();
    // The phone form's cloud documents live in the data folder: each test starts with its own.
    FirestoreService::resetForTests();
    BinaryMessenger::resetForTests();
    ClockFormat::resetForTests();
    clock = std::make_unique<ManualClock>(defaultStart());
    DebugLog::setSink([this](const QString &line) { m_log.append(line); });
}

void TestEnvironment::TearDown()
{
    // The sink captures this, so it must not outlive the fixture.
    DebugLog::setSink({});
    BinaryMessenger::resetForTests();
    SettingsStore::resetForTests();
    FirestoreService::resetForTests();
    ClockFormat::resetForTests();
    clock.reset();
    AppPaths::setTestRoot({});
    // Deletes the folder, hence last, after the services are reset and the paths no longer point
    // there.
    m_root.reset();
}

QString TestEnvironment::dataDir() const
{
    return AppPaths::dataDir();
}
QString TestEnvironment::tempDir() const
{
    return AppPaths::tempDir();
}

bool TestEnvironment::loggedStartingWith(const QString &prefix) const
{
    for (const QString &line : m_log) {
        if (line.startsWith(prefix))
            return true;
    }
    return false;
}
