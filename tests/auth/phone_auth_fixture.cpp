/*
 * Drives the phone sign-in screens over a real account service whose cloud identity and Google
 * client are fakes. Set-up installs the fakes and the account host before a test calls openSignIn;
 * requestCode and pickCountry then press their way through the screen it left on top. TearDown
 * puts back the desktop form and the locale that the tests may have changed.
 */
#include "phone_auth_fixture.h"

#include "await.h"

#include "platform/platform_caps.h"
#include "screens/auth/auth_screen.h"
#include "services/auth_service.h"

using namespace Qt::StringLiterals;

void PhoneAuthFixture::SetUp()
{
    AuthFixture::SetUp();
    // The number's country follows the device locale: India unless a test says otherwise.
    QLocale::setDefault(QLocale(QLocale::English, QLocale::India));
    PlatformCaps::forceFormForTests(std::nullopt);
    auto ownedIdentity = std::make_unique<FakeCloudIdentity>();
    // The service owns the fake after the move below, so the raw pointer is taken first; from then
    // on it only borrows.
    identity = ownedIdentity.get();
    auto ownedGoogle = std::make_unique<FakeGoogleSignInClient>();
    google = ownedGoogle.get();
    AuthService::resetForTests(std::move(ownedIdentity), std::move(ownedGoogle));
    AuthService::instance().setAccountHost(&state);
}

void PhoneAuthFixture::TearDown()
{
    AuthFixture::TearDown();
    PlatformCaps::forceFormForTests(DesktopOs::linux);
    QLocale::setDefault(m_locale);
}

AuthScreen *PhoneAuthFixture::openSignIn(bool withCallback)
{
    AuthScreen *screen = nullptr;
    if (withCallback) {
        screen = new AuthScreen(true, [this]() { signedInCalls.append(navigator->routes().size()); });
        navigator->pushRoute(RouteKind::page, screen);
    } else {
        screen = new AuthScreen(true);
        navigator->setHome(screen);
    }
    settle();
    return screen;
}

void PhoneAuthFixture::requestCode(const QString &typed)
{
    press(u"auth_phone"_s);
    typeInto(u"auth_phone_number"_s, typed);
    press(u"auth_phone_send"_s);
    // A fatal assertion in a helper returns from the helper alone, so the calling test still runs
    // on.
    ASSERT_TRUE(waitForTop(u"otp_verification_screen"_s));
    settle();
}

void PhoneAuthFixture::pickCountry(const QString &isoCode)
{
    press(u"auth_phone_country"_s);
    ASSERT_TRUE(waitUntil([&]() { return navigator->topRoute()->kind() == RouteKind::bottomSheet; }));
    press(u"country_"_s + isoCode);
    ASSERT_TRUE(waitForTop(u"auth_screen"_s));
    settle();
}
