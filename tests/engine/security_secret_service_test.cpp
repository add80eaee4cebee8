#include "await.h"
#include "security/credential_key_file.h"
#include "security/credential_protection.h"
#include "security/secret_service_client.h"
#include "test_environment.h"

#include <atomic>
#include <condition_variable>
#include <mutex>
#include <QFile>

namespace {

using namespace std::chrono_literals;

// An in-process Secret Service whose answers the test chooses. Its state outlives the client
// handed to the protection, so a second client can stand for the same keyring in a later run.
struct Keyring
{
    enum class Mode { answers, fails, neverAnswers };

    std::mutex mutex;
    Mode mode = Mode::answers;
    QByteArray stored;
    std::atomic<int> lookups = 0;
    std::atomic<int> stores = 0;
    std::atomic<bool> stopSeen = false;
};

class FakeSecretService final : public SecretServiceClient
{
public:
    explicit FakeSecretService(std::shared_ptr<Keyring> keyring)
        : m_keyring(std::move(keyring))
    { }

    Lookup lookupKey(std::stop_token stop) override
    {
        ++m_keyring->lookups;
        if (const QString error = wait(stop); !error.isEmpty())
            return {Outcome::failed, {}, error};
        std::lock_guard lock(m_keyring->mutex);
        if (m_keyring->stored.isEmpty())
            return {Outcome::notStored, {}, {}};
        return {Outcome::found, m_keyring->stored, {}};
    }

    QString storeKey(const QByteArray &key, std::stop_token stop) override
    {
        ++m_keyring->stores;
        if (const QString error = wait(stop); !error.isEmpty())
            return error;
        std::lock_guard lock(m_keyring->mutex);
        m_keyring->stored = key;
        return {};
    }

private:
    QString wait(const std::stop_token &stop)
    {
        std::unique_lock lock(m_keyring->mutex);
        if (m_keyring->mode == Keyring::Mode::fails)
            return QStringLiteral("The keyring is locked");
        if (m_keyring->mode == Keyring::Mode::answers)
            return {};
        std::condition_variable_any never;
        never.wait(lock, stop, [] { return false; });
        m_keyring->stopSeen = true;
        return QStringLiteral("cancelled");
    }

    std::shared_ptr<Keyring> m_keyring;
};

class SecretServiceTest : public TestEnvironment
{
protected:
    void TearDown() override
    {
        CredentialProtection::resetForTests();
        TestEnvironment::TearDown();
    }

    void useKeyring(std::chrono::milliseconds limit = CredentialProtection::defaultTimeLimit)
    {
        CredentialProtection::resetForTests(std::make_unique<FakeSecretService>(keyring), limit);
    }
    static std::optional<QString> protect(const QString &plain)
    {
        return awaitOrFail(CredentialProtection::instance().protect(plain));
    }
    static std::optional<QString> unprotect(const QString &stored)
    {
        return awaitOrFail(CredentialProtection::instance().unprotect(stored));
    }

    std::shared_ptr<Keyring> keyring = std::make_shared<Keyring>();
};

TEST_F(SecretServiceTest, KeyLivesInTheKeyringAcrossRuns)
{
    useKeyring();
    const std::optional<QString> stored = protect(QStringLiteral("secret-token"));
    ASSERT_TRUE(stored);
    EXPECT_TRUE(stored->startsWith(QStringLiteral("enc:v1:secretservice:")));
    EXPECT_FALSE(stored->contains(QStringLiteral("secret-token")));
    EXPECT_EQ(unprotect(*stored), QStringLiteral("secret-token"));
    EXPECT_TRUE(protect(QStringLiteral("second")));
    EXPECT_EQ(keyring->stores, 1);
    EXPECT_EQ(keyring->lookups, 1) << "the key is kept for the run";
    EXPECT_FALSE(QFile::exists(CredentialKeyFile::path()));

    useKeyring(); // a later run, same keyring
    EXPECT_EQ(unprotect(*stored), QStringLiteral("secret-token"));
    EXPECT_EQ(keyring->stores, 1);

    keyring->stored.clear(); // the user deleted the key from the keyring
    useKeyring();
    EXPECT_EQ(unprotect(*stored), std::nullopt);
    EXPECT_EQ(keyring->stores, 1) << "reading never makes a key";
}

TEST_F(SecretServiceTest, ConcurrentFirstUsesStoreOneKey)
{
    useKeyring();
    std::vector<QCoro::Task<std::optional<QString>>> tasks;
    for (int i = 0; i < 4; ++i)
        tasks.push_back(CredentialProtection::instance().protect(QString::number(i)));
    QStringList stored;
    for (auto &task : tasks)
        stored.append(awaitOrFail(std::move(task)).value_or(QString()));
    EXPECT_EQ(keyring->stores, 1);
    useKeyring();
    for (int i = 0; i < 4; ++i)
        EXPECT_EQ(unprotect(stored[i]), QString::number(i));
}

TEST_F(SecretServiceTest, ServiceThatNeverAnswersFallsBackToTheKeyFileWithinTheLimit)
{
    keyring->mode = Keyring::Mode::neverAnswers;
    useKeyring(100ms);
    const std::optional<QString> stored = protect(QStringLiteral("secret-token"));
    ASSERT_TRUE(stored);
    EXPECT_TRUE(stored->startsWith(QStringLiteral("enc:v1:keyfile:")));
    EXPECT_TRUE(logged(QStringLiteral("[CredentialProtection] Secret Service did not answer within 100 ms")));
    EXPECT_TRUE(waitUntil([&] { return keyring->stopSeen.load(); })) << "the pending call is told to stop";

    // The rest of the run goes to the key file without waiting again.
    EXPECT_TRUE(protect(QStringLiteral("second")));
    EXPECT_EQ(keyring->lookups, 1);
    EXPECT_EQ(unprotect(*stored), QStringLiteral("secret-token"));

    // A value whose key is in the keyring reads as none while the keyring does not answer.
    keyring->mode = Keyring::Mode::answers;
    useKeyring();
    const std::optional<QString> inKeyring = protect(QStringLiteral("kept"));
    ASSERT_TRUE(inKeyring);
    keyring->mode = Keyring::Mode::neverAnswers;
    useKeyring(100ms);
    EXPECT_EQ(unprotect(*inKeyring), std::nullopt);
}

TEST_F(SecretServiceTest, FailingServiceFallsBackToTheKeyFile)
{
    keyring->mode = Keyring::Mode::fails;
    useKeyring();
    const std::optional<QString> stored = protect(QStringLiteral("secret-token"));
    ASSERT_TRUE(stored);
    EXPECT_TRUE(stored->startsWith(QStringLiteral("enc:v1:keyfile:")));
    EXPECT_TRUE(logged(QStringLiteral("[CredentialProtection] Secret Service failed: The keyring is locked")));
    EXPECT_EQ(unprotect(*stored), QStringLiteral("secret-token"));
}

TEST_F(SecretServiceTest, ForeignValueInTheKeyringIsReplacedWhenAKeyIsNeeded)
{
    keyring->stored = "not a key";
    useKeyring();
    EXPECT_EQ(unprotect(QStringLiteral("enc:v1:secretservice:AAAA")), std::nullopt);
    EXPECT_EQ(keyring->stores, 0);
    const std::optional<QString> stored = protect(QStringLiteral("secret-token"));
    ASSERT_TRUE(stored);
    EXPECT_TRUE(stored->startsWith(QStringLiteral("enc:v1:secretservice:")));
    EXPECT_EQ(keyring->stored.size(), 32);
    EXPECT_EQ(unprotect(*stored), QStringLiteral("secret-token"));
}

TEST_F(SecretServiceTest, ResetWhileWaitingEndsThePendingCall)
{
    keyring->mode = Keyring::Mode::neverAnswers;
    useKeyring(CredentialProtection::defaultTimeLimit);
    auto pending = CredentialProtection::instance().protect(QStringLiteral("secret-token"));
    CredentialProtection::resetForTests();
    EXPECT_TRUE(keyring->stopSeen);
    EXPECT_EQ(awaitOrFail(std::move(pending)), std::nullopt);
}

} // namespace
