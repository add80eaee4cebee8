/*
 * Drives the combined sign-in and sign-up screen through its named widgets and compares what the
 * user sees, what the test back end received and what the account state holds. A test opens the
 * screen, fills the fields, presses the submit button and then looks at the banner, the top page
 * or the signed-in user. Answers from the back end arrive later, so those checks wait first;
 * refusals made by the screen itself are read straight after the press. Several tests end by
 * making sure that the password did not reach the log.
 */
#include "auth_fixture.h"
#include "await.h"
#include "screens/auth/auth_screen.h"
#include "screens/auth/password_strength_meter.h"
#include "screens/onboarding/onboarding_screen.h"
#include "services/api_service.h"
#include "services/auth_service.h"
#include "widgets/auth/auth_primary_button.h"

#include <QLabel>

using namespace Qt::StringLiterals;

namespace {

// Adds the steps shared by the tests: opening the screen as the navigator's home, filling the form
// and reading the title.
class AuthScreenTest : public AuthFixture
{
protected:
    // Settles before returning, because the other helpers look for their widgets on the page that
    // is on top. Calling it again within a test starts over with a fresh screen.
    AuthScreen *openAsRoot(bool startInSignIn)
    {
        auto *screen = new AuthScreen(startInSignIn);
        navigator->setHome(screen);
        settle();
        return screen;
    }
    // A null name leaves the name field alone, which is what sign-in needs, since that mode hides
    // the field. The test is for null and not for empty: an empty string that is not null would
    // still be typed.
    void fill(const QString &name, const QString &email, const QString &password)
    {
        if (!name.isNull())
            typeInto(u"auth_name"_s, name);
        typeInto(u"auth_email"_s, email);
        typeInto(u"auth_password"_s, password);
    }
    QString title() const { return onTop<QLabel>(u"auth_title"_s)->text(); }
};

TEST_F(AuthScreenTest, LocalChecksRunInOrderAndSendNothing)
{
    struct Case
    {
        bool signUp;
        QString name, email, password, message;
    };
    // The first row breaks the name, e-mail and password rules together and must report the name,
    // so that check comes first. " A " counts as one letter once trimmed. "seven77" is one
    // character short of eight, in both modes.
    const std::vector<Case> cases{
        {true, QString(), u"bad"_s, u"short"_s, u"Please enter your name (at least 2 characters)."_s},
        {true, u" A "_s, u"a@b.co"_s, u"long enough"_s, u"Please enter your name (at least 2 characters)."_s},
        {true, u"Ann"_s, u"ann@nodot"_s, u"long enough"_s, u"Please enter a valid email address."_s},
        {true, u"Ann"_s, u"an n@x.de"_s, u"long enough"_s, u"Please enter a valid email address."_s},
        {false, {}, u"ann@x.de"_s, u"seven77"_s, u"Password must be at least 8 characters."_s},
        {true, u"Ann"_s, u"ann@x.de"_s, u"seven77"_s, u"Password must be at least 8 characters."_s},
    };
    for (const Case &c : cases) {
        auto *screen = openAsRoot(!c.signUp);
        ASSERT_EQ(screen->isSignUp(), c.signUp);
        fill(c.signUp ? c.name : QString(), c.email, c.password);
        press(u"auth_submit"_s);
        // Read without waiting: these refusals come from the screen itself, so the banner must be
        // there as soon as the press returns.
        EXPECT_EQ(bannerText(u"auth_error"_s), c.message) << c.email.toStdString();
    }
    // Counted once after all the rows, over both addresses, so a request sent by any one of them
    // would show up here.
    EXPECT_EQ(requestsTo(u"/api/auth/login"_s) + requestsTo(u"/api/auth/register"_s), 0);
}

TEST_F(AuthScreenTest, BackEndRefusalsShowTheAccountServicesWords)
{
    backend->addVerifiedUser(u"taken@example.com"_s, u"password1"_s, u"Taken"_s);
    // The two scripted answers go to the first two login requests in turn: row one meets 429 and
    // row two 503. The third row then gets the back end's ordinary refusal of a wrong password. A
    // login row added ahead of them would shift these pairs.
    backend->script("POST", u"/api/auth/login"_s, {429, Json::object()});
    backend->script("POST", u"/api/auth/login"_s, {503, Json::object()});
    const std::vector<std::tuple<bool, QString, QString, QString>> cases{
        {false, u"  taken@example.com "_s, u"password1"_s, u"Too many attempts. Please wait a minute and try again."_s},
        {false, u"taken@example.com"_s, u"password1"_s, u"Something went wrong. Please try again."_s},
        // Eight spaces pass the local check: the password is never trimmed.
        {false, u"taken@example.com"_s, u"        "_s, u"Incorrect e-mail or password."_s},
        {true, u"taken@example.com"_s, u"password2"_s, u"An account already exists for this e-mail address."_s},
    };
    for (const auto &[signUp, email, password, message] : cases) {
        openAsRoot(!signUp);
        fill(signUp ? u"Someone"_s : QString(), email, password);
        press(u"auth_submit"_s);
        ASSERT_TRUE(waitForBanner(u"auth_error"_s, message)) << message.toStdString();
        // A refusal must leave the button ready for another try, not stuck in its busy look.
        EXPECT_EQ(onTop<AuthPrimaryButton>(u"auth_submit"_s)->look(), AuthPrimaryButton::Look::enabled);
    }
    // The last login request is the one from the third row, because the fourth row goes to the
    // register address.
    const Json sent = backend->requestsTo(u"/api/auth/login"_s).last().json();
    EXPECT_EQ(sent["password"], "        ");
    openAsRoot(true);
    // The connection is cut only after the screen is open, so it is the submit that meets the
    // failure.
    makeUnreachable();
    fill({}, u"taken@example.com"_s, u"password1"_s);
    press(u"auth_submit"_s);
    ASSERT_TRUE(waitForBanner(u"auth_error"_s, u"No internet connection. Please check your network and try again."_s));
    expectNotLogged(u"password1"_s);
}

TEST_F(AuthScreenTest, RegisterVerifyOnboardSignOutAndSignInAgain)
{
    const QString email = u"newcomer@example.com"_s;
    const QString password = u"Newcomer#1"_s;
    // Makes the state report onboarding as not done, which is why the verified account lands on
    // the onboarding page and not back on the sign-in screen.
    state.completed = false;
    openAsRoot(false);
    EXPECT_EQ(title(), u"Create your account"_s);
    fill(u"Nova"_s, email, password);
    press(u"auth_submit"_s);
    ASSERT_TRUE(waitForTop(u"verify_email_screen"_s));
    // Typing the whole code is enough, no button is pressed. value() throws if the back end has
    // sent no code for this address, which would fail the test here.
    typeInto(u"verify_email_code_field"_s, backend->lastCode(email).value());
    ASSERT_TRUE(waitForTop(u"onboarding_screen"_s));
    EXPECT_EQ(navigator->routes().size(), 1) << "onboarding took the sign-in screen's place";
    EXPECT_EQ(state.user()->email, email);
    EXPECT_TRUE(ApiService::instance().token());

    awaitOrFail(AuthService::instance().signOut());
    EXPECT_FALSE(state.user());
    // The sign-out went through the account service, so this entry shows that the service passed
    // it on to the state object.
    EXPECT_TRUE(state.calls.contains(u"logout"_s));

    // The fake's logout() also resets this flag. Without setting it again the second sign-in would
    // lead to onboarding and the check of the top page would fail.
    state.completed = true;
    openAsRoot(true);
    // The leading space must be trimmed before sending; otherwise the address would not match the
    // registered one.
    fill({}, u" "_s + email, password);
    press(u"auth_submit"_s);
    ASSERT_TRUE(waitUntil([&]() { return state.user().has_value(); }));
    // Gives any page change time to happen, since the next line claims that none does.
    settle();
    EXPECT_EQ(topName(), u"auth_screen"_s) << "without a callback the first page stays";
    EXPECT_EQ(state.user()->email, email);
    expectNotLogged(password);
}

// Leaves by the change link; the next test leaves the same page through the navigator. After a
// sign-up both must end in the same notice.
TEST_F(AuthScreenTest, LeavingTheVerificationOfANewAccountSaysNoneWasMade)
{
    openAsRoot(false);
    fill(u"Nova"_s, u"nova@example.com"_s, u"password1"_s);
    press(u"auth_submit"_s);
    ASSERT_TRUE(waitForTop(u"verify_email_screen"_s));
    press(u"verify_email_change"_s);
    ASSERT_TRUE(waitForTop(u"auth_screen"_s));
    ASSERT_TRUE(waitForBanner(u"auth_notice"_s, u"No account was created. Check the email address and try again."_s));
    EXPECT_EQ(onTop<AuthPrimaryButton>(u"auth_submit"_s)->look(), AuthPrimaryButton::Look::enabled);
    // Any change of a field clears it.
    typeInto(u"auth_name"_s, u"x"_s);
    EXPECT_EQ(bannerText(u"auth_notice"_s), QString());
}

TEST_F(AuthScreenTest, UnverifiedSignInOpensVerificationAndLeavingShowsNothing)
{
    // The abandoned sign-up is the set-up here: the back end now knows an address that was never
    // verified, so a later sign-in with it opens the verification page.
    openAsRoot(false);
    fill(u"Nova"_s, u"nova@example.com"_s, u"password1"_s);
    press(u"auth_submit"_s);
    ASSERT_TRUE(waitForTop(u"verify_email_screen"_s));
    navigator->maybePop();
    ASSERT_TRUE(waitForBanner(u"auth_notice"_s, u"No account was created. Check the email address and try again."_s));
    press(u"auth_toggle_mode"_s);
    EXPECT_EQ(title(), u"Welcome back"_s);
    // Switching the mode clears the notice, so a banner seen at the end could only come from the
    // sign-in that follows.
    EXPECT_EQ(bannerText(u"auth_notice"_s), QString());
    EXPECT_EQ(onTop<QLineEdit>(u"auth_email"_s)->text(), u"nova@example.com"_s) << "typed text survives the mode";
    // Nothing is typed again, so this also shows that the password survived the change of mode.
    press(u"auth_submit"_s);
    ASSERT_TRUE(waitForTop(u"verify_email_screen"_s));
    navigator->maybePop();
    ASSERT_TRUE(waitForTop(u"auth_screen"_s));
    // Both banners must stay empty. Settling first keeps a late one from being missed.
    settle();
    EXPECT_EQ(bannerText(u"auth_notice"_s), QString());
    EXPECT_EQ(bannerText(u"auth_error"_s), QString());
}

TEST_F(AuthScreenTest, SignInFromAPushedPageClosesItAndCallsBack)
{
    backend->addVerifiedUser(u"ann@example.com"_s, u"password1"_s, u"Ann"_s);
    int called = 0;
    qsizetype routesAtCall = 0;
    // The callback stores the number of routes at the moment it runs. It sees 2, the page below
    // and the sign-in page itself, so the screen is still open at that point and closing it is
    // left to whoever pushed it.
    navigator->pushRoute(RouteKind::page, new AuthScreen(true, [&]() {
        ++called;
        routesAtCall = navigator->routes().size();
    }));
    settle();
    fill({}, u"ann@example.com"_s, u"password1"_s);
    press(u"auth_submit"_s);
    ASSERT_TRUE(waitUntil([&]() { return called == 1; }));
    EXPECT_EQ(routesAtCall, 2) << "the opener closes its own page";
}

TEST_F(AuthScreenTest, ForgotPasswordResetsThenSignsInWithTheNewPassword)
{
    backend->addVerifiedUser(u"ann@example.com"_s, u"old-password"_s, u"Ann"_s);
    openAsRoot(true);
    press(u"auth_forgot_password"_s);
    // An empty e-mail field is refused on the spot: the message is there at once and the page does
    // not change.
    EXPECT_EQ(bannerText(u"auth_error"_s), u"Enter your email above to get a reset code."_s);
    EXPECT_EQ(topName(), u"auth_screen"_s);

    typeInto(u"auth_email"_s, u"ann@example.com"_s);
    press(u"auth_forgot_password"_s);
    ASSERT_TRUE(waitForTop(u"reset_password_screen"_s));
    // The page can be on top before the code has been sent, so the code is waited for separately.
    ASSERT_TRUE(waitUntil([&]() { return backend->lastCode(u"ann@example.com"_s).has_value(); }));
    // The page reveals its fields step by step. A field can be found while it is still hidden, so
    // its visibility has to be waited for before typing.
    ASSERT_TRUE(waitUntil([&]() { return onTop<QLineEdit>(u"reset_password_code_field"_s)->isVisible(); }));
    typeInto(u"reset_password_code_field"_s, backend->lastCode(u"ann@example.com"_s).value());
    ASSERT_TRUE(waitUntil([&]() { return onTop<QLineEdit>(u"reset_password_new"_s)->isVisible(); }));
    typeInto(u"reset_password_new"_s, u"brand-new-pw"_s);
    typeInto(u"reset_password_confirm"_s, u"brand-new-pw"_s);
    press(u"reset_password_save"_s);
    ASSERT_TRUE(waitForTop(u"auth_screen"_s));
    // No submit is pressed here: after the reset the screen fills in the new password and signs in
    // by itself. The login request below must carry the new password and not the old one.
    ASSERT_TRUE(waitUntil([&]() { return state.user().has_value(); }));
    EXPECT_EQ(onTop<QLineEdit>(u"auth_password"_s)->text(), u"brand-new-pw"_s);
    EXPECT_EQ(bannerText(u"auth_notice"_s), u"Password changed. Signing you in..."_s);
    EXPECT_EQ(backend->requestsTo(u"/api/auth/login"_s).last().json()["password"], "brand-new-pw");
    expectNotLogged(u"brand-new-pw"_s);
}

TEST_F(AuthScreenTest, StrengthMeterAndPasswordToggle)
{
    openAsRoot(false);
    auto *meter = onTop<PasswordStrengthMeter>(u"auth_strength"_s);
    EXPECT_EQ(meter->label(), u"8+ chars"_s);
    // Eight characters with mixed case, a digit and a symbol reach the highest label, and the
    // meter follows without a submit.
    typeInto(u"auth_password"_s, u"abcDEF1!"_s);
    EXPECT_EQ(meter->label(), u"Strong"_s);
    auto *password = onTop<QLineEdit>(u"auth_password"_s);
    EXPECT_EQ(password->echoMode(), QLineEdit::Password);
    QAbstractButton *eye = nullptr;
    // The eye button is found by its tooltip, so this has to run before the click, which changes
    // that text.
    for (QAbstractButton *button : navigator->topRoute()->content()->findChildren<QAbstractButton *>()) {
        if (button->toolTip() == u"Show password"_s)
            eye = button;
    }
    ASSERT_NE(eye, nullptr);
    eye->click();
    EXPECT_EQ(password->echoMode(), QLineEdit::Normal);
    EXPECT_EQ(eye->toolTip(), u"Hide password"_s);
    press(u"auth_toggle_mode"_s);
    EXPECT_TRUE(meter->isHidden());
    // Accepts either way of hiding: isHidden() covers the field itself, while !isVisible() also
    // holds when a widget around it is hidden.
    EXPECT_TRUE(onTop<QLineEdit>(u"auth_name"_s)->isHidden() || !onTop<QLineEdit>(u"auth_name"_s)->isVisible());
}

TEST_F(AuthScreenTest, LegalLinkWithoutABrowserSaysSo)
{
    openAsRoot(false);
    auto *terms = onTop<QLabel>(u"auth_terms"_s);
    // Emits the label's signal directly, so the test need not know where the link lies within the
    // text.
    Q_EMIT terms->linkActivated(u"terms"_s);
    ASSERT_TRUE(waitUntil([&]() { return navigator->currentSnackBarText() == u"Could not open the link."_s; }));
}

} // namespace
