#include "await.h"
#include "security/credential_key_file.h"
#include "security/credential_protection.h"
#include "security/libsecret_client.h"
#include "test_environment.h"

#include <QFile>
#include <QProcess>
#include <QStandardPaths>

namespace {

using namespace std::chrono_literals;

const char *const childMarker = "STELLWICK_TEST_ON_PRIVATE_BUS";
const QString keyringDaemon = QStringLiteral("gnome-keyring-daemon");
const QString gdbus = QStringLiteral("gdbus");

// A session bus that starts no services: only what the test itself runs answers on it.
const QByteArray busConfig = R"(<!DOCTYPE busconfig PUBLIC "-//freedesktop//DTD D-Bus Bus Configuration 1.0//EN"
 "http://www.freedesktop.org/standards/dbus/1.0/busconfig.dtd">
<busconfig>
  <type>session</type>
  <listen>unix:tmpdir=/tmp</listen>
  <auth>EXTERNAL</auth>
  <policy context="default">
    <allow send_destination="*" eavesdrop="true"/>
    <allow eavesdrop="true"/>
    <allow own="*"/>
  </policy>
</busconfig>
)";

// The real libsecret client against a private session bus. The bus belongs to a child process
// (this test run again under dbus-run-session), so the machine's own session is never touched.
class LibsecretTest : public TestEnvironment
{
protected:
    void TearDown() override
    {
        CredentialProtection::resetForTests();
        if (keyring.state() != QProcess::NotRunning) {
            keyring.terminate();
            keyring.waitForFinished();
        }
        TestEnvironment::TearDown();
    }

    static bool inChild() { return qEnvironmentVariableIsSet(childMarker); }

    // A keyring of the test's own on the private bus, its login keyring made and unlocked with a
    // password; its files and control socket stay in the temporary folder.
    void startKeyring()
    {
        QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
        environment.insert(QStringLiteral("HOME"), tempDir());
        environment.insert(QStringLiteral("XDG_DATA_HOME"), tempDir() + QStringLiteral("/share"));
        keyring.setProcessEnvironment(environment);
        keyring.start(keyringDaemon,
            {QStringLiteral("--foreground"), QStringLiteral("--unlock"), QStringLiteral("--components=secrets"),
                QStringLiteral("--control-directory=") + tempDir() + QStringLiteral("/keyring")});
        ASSERT_TRUE(keyring.waitForStarted());
        // The password is read from standard input until it closes.
        keyring.write("test-password");
        keyring.waitForBytesWritten();
        keyring.closeWriteChannel();
        QProcess wait;
        wait.start(gdbus,
            {QStringLiteral("wait"), QStringLiteral("--session"), QStringLiteral("--timeout"), QStringLiteral("20"),
                QStringLiteral("org.freedesktop.secrets")});
        ASSERT_TRUE(wait.waitForFinished(30'000) && wait.exitCode() == 0) << wait.readAllStandardError().toStdString();
    }

    // Runs the current test again in the child and checks that it passed there.
    void runInChild(const QStringList &programs = {})
    {
        for (const QString &program : programs + QStringList{QStringLiteral("dbus-run-session")}) {
            if (QStandardPaths::findExecutable(program).isEmpty())
                GTEST_SKIP() << program.toStdString() << " is not installed";
        }
        const QString runSession = QStandardPaths::findExecutable(QStringLiteral("dbus-run-session"));
        const QString config = tempDir() + QStringLiteral("/session.conf");
        QFile file(config);
        EXPECT_TRUE(file.open(QIODevice::WriteOnly));
        file.write(busConfig);
        file.close();

        const auto *test = ::testing::UnitTest::GetInstance()->current_test_info();
        QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
        environment.insert(QString::fromLatin1(childMarker), QStringLiteral("1"));
        QProcess child;
        child.setProcessEnvironment(environment);
        child.setProcessChannelMode(QProcess::MergedChannels);
        child.start(runSession,
            {QStringLiteral("--config-file=") + config, QStringLiteral("--"), QCoreApplication::applicationFilePath(),
                QStringLiteral("--gtest_filter=%1.%2")
                    .arg(QString::fromLatin1(test->test_suite_name()), QString::fromLatin1(test->name()))});
        const bool finished = child.waitForFinished(60'000);
        if (!finished)
            child.kill();
        const QByteArray output = child.readAll();
        EXPECT_TRUE(finished && child.exitStatus() == QProcess::NormalExit && child.exitCode() == 0)
            << output.toStdString();
        EXPECT_TRUE(output.contains("[  PASSED  ] 1 test")) << output.toStdString();
    }

    QProcess keyring;
};

TEST_F(LibsecretTest, BusWithoutSecretServiceFallsBackToTheKeyFile)
{
    if (!inChild())
        return runInChild();
    CredentialProtection::resetForTests(std::make_unique<LibsecretClient>(), 20s);
    const std::optional<QString> stored
        = awaitOrFail(CredentialProtection::instance().protect(QStringLiteral("secret-token")));
    ASSERT_TRUE(stored);
    EXPECT_TRUE(stored->startsWith(QStringLiteral("enc:v1:keyfile:")));
    EXPECT_TRUE(loggedStartingWith(QStringLiteral("[CredentialProtection] Secret Service failed: ")));
    EXPECT_EQ(awaitOrFail(CredentialProtection::instance().unprotect(*stored)), QStringLiteral("secret-token"));
}

TEST_F(LibsecretTest, KeyLivesInAnUnlockedKeyring)
{
    if (!inChild())
        return runInChild({keyringDaemon, gdbus});
    startKeyring();

    CredentialProtection::resetForTests(std::make_unique<LibsecretClient>(), 20s);
    const std::optional<QString> stored
        = awaitOrFail(CredentialProtection::instance().protect(QStringLiteral("secret-token")));
    ASSERT_TRUE(stored);
    EXPECT_TRUE(stored->startsWith(QStringLiteral("enc:v1:secretservice:"))) << stored->toStdString();
    EXPECT_FALSE(QFile::exists(CredentialKeyFile::path()));

    // A later run finds the key in the keyring.
    CredentialProtection::resetForTests(std::make_unique<LibsecretClient>(), 20s);
    EXPECT_EQ(awaitOrFail(CredentialProtection::instance().unprotect(*stored)), QStringLiteral("secret-token"));
}

TEST_F(LibsecretTest, LockedKeyringReadsAsNoneAndFallsBackToTheKeyFile)
{
    if (!inChild())
        return runInChild({keyringDaemon, gdbus});
    startKeyring();
    CredentialProtection::resetForTests(std::make_unique<LibsecretClient>(), 20s);
    const std::optional<QString> inKeyring
        = awaitOrFail(CredentialProtection::instance().protect(QStringLiteral("secret-token")));
    ASSERT_TRUE(inKeyring && inKeyring->startsWith(QStringLiteral("enc:v1:secretservice:")));

    // Locked again: reading the key would need an unlock prompt, which nothing on this bus shows.
    QProcess lock;
    lock.start(gdbus,
        {QStringLiteral("call"), QStringLiteral("--session"), QStringLiteral("--dest"),
            QStringLiteral("org.freedesktop.secrets"), QStringLiteral("--object-path"),
            QStringLiteral("/org/freedesktop/secrets"), QStringLiteral("--method"),
            QStringLiteral("org.freedesktop.Secret.Service.Lock"),
            QStringLiteral("['/org/freedesktop/secrets/collection/login']")});
    ASSERT_TRUE(lock.waitForFinished(30'000) && lock.exitCode() == 0) << lock.readAllStandardError().toStdString();

    CredentialProtection::resetForTests(std::make_unique<LibsecretClient>(), 500ms);
    EXPECT_EQ(awaitOrFail(CredentialProtection::instance().unprotect(*inKeyring)), std::nullopt);
    const std::optional<QString> stored
        = awaitOrFail(CredentialProtection::instance().protect(QStringLiteral("secret-token")));
    ASSERT_TRUE(stored);
    EXPECT_TRUE(stored->startsWith(QStringLiteral("enc:v1:keyfile:")));
    EXPECT_EQ(awaitOrFail(CredentialProtection::instance().unprotect(*stored)), QStringLiteral("secret-token"));
}

} // namespace
