#include "app_paths.h"
#include "await.h"
#include "security/credential_key_file.h"
#include "security/credential_protection.h"
#include "test_environment.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <sys/stat.h>

namespace {

class CredentialProtectionTest : public TestEnvironment
{
protected:
    void SetUp() override
    {
        TestEnvironment::SetUp();
        CredentialProtection::resetForTests();
    }
    void TearDown() override
    {
        CredentialProtection::resetForTests();
        TestEnvironment::TearDown();
    }

    static QString protect(const QString &plain)
    {
        const std::optional<QString> stored = awaitOrFail(CredentialProtection::instance().protect(plain));
        EXPECT_TRUE(stored.has_value());
        return stored.value_or(QString());
    }
    static std::optional<QString> unprotect(const QString &stored)
    {
        return awaitOrFail(CredentialProtection::instance().unprotect(stored));
    }
    static mode_t modeOf(const QString &path)
    {
        struct stat info = {};
        EXPECT_EQ(::lstat(QFile::encodeName(path).constData(), &info), 0) << path.toStdString();
        return info.st_mode;
    }
    static QString keyFolder() { return AppPaths::configDir() + QStringLiteral("/Stellwick"); }
};

TEST_F(CredentialProtectionTest, RoundTripsWithoutShowingTheValue)
{
    const QString jwt = QStringLiteral("eyJhbGciOiJIUzI1NiJ9.eyJzdWIiOiIxMjMifQ.c2lnbmF0dXJl");
    const QStringList values{jwt, QStringLiteral("1//0gRefresh-token_x"), QStringLiteral("é日本 🙂"),
        QString(5000, u'x'), QStringLiteral("enc:v1:keyfile:looks-protected"), QString()};
    for (const QString &plain : values) {
        SCOPED_TRACE(plain.left(40).toStdString());
        const QString stored = protect(plain);
        EXPECT_TRUE(stored.startsWith(QStringLiteral("enc:v1:keyfile:")));
        EXPECT_TRUE(CredentialProtection::isProtected(stored));
        const QString payload = stored.mid(QStringLiteral("enc:v1:keyfile:").size());
        if (!plain.isEmpty()) {
            EXPECT_FALSE(payload.contains(plain.left(12)));
            EXPECT_FALSE(payload.contains(QString::fromLatin1(plain.toUtf8().toBase64()).left(12)));
        }
        EXPECT_EQ(unprotect(stored), plain);
    }
    // A fresh nonce each time: equal values do not give equal stored forms.
    EXPECT_NE(protect(jwt), protect(jwt));
}

TEST_F(CredentialProtectionTest, KeyFileIsPrivateAndOutlivesTheInstance)
{
    QDir().mkpath(keyFolder());
    QFile::setPermissions(keyFolder(),
        QFileDevice::ReadOwner | QFileDevice::WriteOwner | QFileDevice::ExeOwner | QFileDevice::ReadGroup
            | QFileDevice::ExeGroup | QFileDevice::ReadOther | QFileDevice::ExeOther);
    const QString stored = protect(QStringLiteral("secret-token"));

    EXPECT_EQ(CredentialKeyFile::path(), keyFolder() + QStringLiteral("/credentials.key"));
    const mode_t file = modeOf(CredentialKeyFile::path());
    EXPECT_TRUE(S_ISREG(file));
    EXPECT_EQ(file & 07777, 0600u);
    EXPECT_EQ(QFileInfo(CredentialKeyFile::path()).size(), 32);
    const mode_t folder = modeOf(keyFolder());
    EXPECT_TRUE(S_ISDIR(folder));
    EXPECT_EQ(folder & 07777, 0700u);

    CredentialProtection::resetForTests();
    EXPECT_EQ(unprotect(stored), QStringLiteral("secret-token"));
}

TEST_F(CredentialProtectionTest, PlainValuesAreNotProtected)
{
    for (const QString &plain : {QStringLiteral("eyJhbGciOiJIUzI1NiJ9.e30.sig"), QStringLiteral("1//0gRefresh"),
             QStringLiteral("ENC:v1:keyfile:AAAA"), QStringLiteral(" enc:v1:keyfile:AAAA"), QString()}) {
        EXPECT_FALSE(CredentialProtection::isProtected(plain)) << plain.toStdString();
        EXPECT_EQ(unprotect(plain), std::nullopt) << plain.toStdString();
    }
}

TEST_F(CredentialProtectionTest, ProtectedValuesThatCannotBeOpenedReadAsNone)
{
    const QString stored = protect(QStringLiteral("secret-token"));
    const QString payload = stored.mid(QStringLiteral("enc:v1:keyfile:").size());
    QString tampered = stored;
    const qsizetype middle = stored.size() / 2 + 8;
    tampered[middle] = tampered[middle] == u'A' ? u'B' : u'A';

    const QStringList unreadable{tampered, stored.left(stored.size() - 4),
        QStringLiteral("enc:v1:keyfile:") + payload.left(20), QStringLiteral("enc:v1:keyfile:not*base64"),
        QStringLiteral("enc:v1:keyfile:"), QStringLiteral("enc:v1:secretservice:") + payload,
        QStringLiteral("enc:v1:dpapi:") + payload, QStringLiteral("enc:v2:keyfile:") + payload, QStringLiteral("enc:")};
    for (const QString &value : unreadable) {
        EXPECT_TRUE(CredentialProtection::isProtected(value)) << value.toStdString();
        EXPECT_EQ(unprotect(value), std::nullopt) << value.toStdString();
    }
    EXPECT_EQ(unprotect(stored), QStringLiteral("secret-token"));
    EXPECT_TRUE(logged(QStringLiteral("[CredentialProtection] a stored credential has an unknown form")));
    EXPECT_TRUE(logged(
        QStringLiteral("[CredentialProtection] a stored credential could not be unprotected (enc:v1:keyfile:)")));
}

TEST_F(CredentialProtectionTest, ValueOfAnotherKeyReadsAsNone)
{
    const QString stored = protect(QStringLiteral("secret-token"));
    ASSERT_TRUE(QFile::remove(CredentialKeyFile::path()));
    EXPECT_EQ(unprotect(stored), std::nullopt);
    EXPECT_FALSE(QFile::exists(CredentialKeyFile::path())) << "reading never makes a key";

    const QString newer = protect(QStringLiteral("other-token"));
    EXPECT_EQ(unprotect(stored), std::nullopt);
    EXPECT_EQ(unprotect(newer), QStringLiteral("other-token"));
}

TEST_F(CredentialProtectionTest, KeyFileWithoutAKeyIsReplacedNotFollowed)
{
    const QString outside = tempDir() + QStringLiteral("/outside");
    for (const bool asLink : {true, false}) {
        SCOPED_TRACE(asLink ? "link" : "short file");
        QDir().mkpath(keyFolder());
        QFile::remove(CredentialKeyFile::path());
        if (asLink) {
            ASSERT_TRUE(QFile::link(outside, CredentialKeyFile::path()));
        } else {
            QFile file(CredentialKeyFile::path());
            ASSERT_TRUE(file.open(QIODevice::WriteOnly));
            file.write("short");
        }
        EXPECT_EQ(unprotect(QStringLiteral("enc:v1:keyfile:AAAA")), std::nullopt);
        const QString stored = protect(QStringLiteral("secret-token"));
        EXPECT_EQ(unprotect(stored), QStringLiteral("secret-token"));
        EXPECT_TRUE(S_ISREG(modeOf(CredentialKeyFile::path())));
        EXPECT_EQ(modeOf(CredentialKeyFile::path()) & 07777, 0600u);
        EXPECT_FALSE(QFile::exists(outside));
    }
    EXPECT_TRUE(loggedStartingWith(QStringLiteral("[CredentialProtection] key file unusable: ")));
}

TEST_F(CredentialProtectionTest, NoKeyMeansNothingIsStored)
{
    // A file where the private folder belongs: no key can be kept (root ignores modes, so no chmod).
    QDir().mkpath(AppPaths::configDir());
    QFile blocker(keyFolder());
    ASSERT_TRUE(blocker.open(QIODevice::WriteOnly));
    blocker.close();
    EXPECT_EQ(awaitOrFail(CredentialProtection::instance().protect(QStringLiteral("secret-token"))), std::nullopt);
    EXPECT_TRUE(loggedStartingWith(QStringLiteral("[CredentialProtection] key folder unusable: ")));
}

} // namespace
