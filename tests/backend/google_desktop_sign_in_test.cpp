#include "await_error.h"
#include "backend_fixture.h"
#include "platform/desktop/desktop_google_session_ended.h"
#include "platform/desktop/google_desktop_sign_in.h"
#include "security/credential_protection.h"
#include "storage/settings_store.h"

using namespace Qt::StringLiterals;

namespace {

const QString signInApiKey = u"AIzaTEST_key-0123456789abcdefghijklmnop"_s;

class GoogleSession : public BackendFixture
{
protected:
    void SetUp() override
    {
        BackendFixture::SetUp();
        GoogleDesktopSignIn::resetForTests(backend->rootUrl(), signInApiKey);
    }
    static std::optional<QString> storedToken()
    {
        const std::optional<QString> stored = SettingsStore::instance().getString(GoogleDesktopSignIn::refreshTokenKey);
        return stored ? awaitOrFail(CredentialProtection::instance().unprotect(*stored)) : std::nullopt;
    }
    static void store(const QString &token) { awaitOrFail(GoogleDesktopSignIn::instance().saveRefreshToken(token)); }
};

TEST_F(GoogleSession, WithoutStoredTokenOrKeyNothingIsSent)
{
    EXPECT_FALSE(awaitOrFail(GoogleDesktopSignIn::instance().freshIdToken()));
    store(u"grt"_s);
    GoogleDesktopSignIn::resetForTests(backend->rootUrl(), QString());
    EXPECT_FALSE(awaitOrFail(GoogleDesktopSignIn::instance().freshIdToken()));
    EXPECT_TRUE(backend->requests().isEmpty());
    EXPECT_EQ(logLines().size(), 1);
}

TEST_F(GoogleSession, RenewalRotatesTheStoredTokenAndSendsTheForm)
{
    store(backend->addGoogleIdentity(u"g1"_s, u"g@example.com"_s, u"G"_s));
    EXPECT_TRUE(CredentialProtection::isProtected(
        SettingsStore::instance().getString(GoogleDesktopSignIn::refreshTokenKey).value()));
    const QString before = storedToken().value();
    const auto fresh = awaitOrFail(GoogleDesktopSignIn::instance().freshIdToken());
    ASSERT_TRUE(fresh);
    EXPECT_EQ(fresh->uid, u"g1"_s);
    EXPECT_NE(storedToken(), before);
    const BackendRequest request = backend->requestsTo(u"/v1/token"_s).first();
    EXPECT_EQ(request.query, u"key="_s + signInApiKey);
    EXPECT_EQ(request.header("Content-Type"), QByteArray("application/x-www-form-urlencoded"));
    EXPECT_EQ(request.body, (u"grant_type=refresh_token&refresh_token="_s + before).toUtf8());

    const QString kept = storedToken().value();
    backend->script("POST", u"/v1/token"_s, {200, Json{{"id_token", "i"}, {"refresh_token", json::str(kept)}}});
    EXPECT_FALSE(awaitOrFail(GoogleDesktopSignIn::instance().freshIdToken())); // no "user_id"
    EXPECT_EQ(storedToken(), kept);
}

TEST_F(GoogleSession, RefusalsEndTheSessionByTheirMessage)
{
    store(u"grt"_s);
    const std::vector<std::pair<const char *, std::optional<DesktopGoogleSessionEnd>>> cases{
        {"TOKEN_EXPIRED : more", DesktopGoogleSessionEnd::expired},
        {"INVALID_REFRESH_TOKEN", DesktopGoogleSessionEnd::expired},
        {"USER_DISABLED", DesktopGoogleSessionEnd::disabled},
        {"USER_NOT_FOUND", DesktopGoogleSessionEnd::deleted},
        {"QUOTA_EXCEEDED", std::nullopt},
    };
    for (const auto &[message, reason] : cases) {
        backend->script("POST", u"/v1/token"_s, {400, Json{{"error", {{"message", message}}}}});
        if (reason) {
            EXPECT_EQ(
                expectThrow<DesktopGoogleSessionEnded>(GoogleDesktopSignIn::instance().freshIdToken()).reason, *reason)
                << message;
        } else {
            EXPECT_FALSE(awaitOrFail(GoogleDesktopSignIn::instance().freshIdToken())) << message;
        }
        EXPECT_TRUE(logged(QStringLiteral("[GoogleDesktopSignIn] refresh 400: ") + QString::fromLatin1(message)));
    }
    awaitOrFail(GoogleDesktopSignIn::instance().clear());
    EXPECT_FALSE(SettingsStore::instance().contains(GoogleDesktopSignIn::refreshTokenKey));
}

} // namespace
