/*
 * Takes the sign-in screen through phone and Google sign-in, with fakes in place of the identity
 * service and the Google prompt. A test sets the outcome on the fakes first, then presses buttons
 * by object name and waits for a banner or a new page, since a press starts work that ends later
 * in the event loop. The checks cover the number a code goes to, the words of each message, the
 * pages left in the navigator and which typed text is kept.
 */
#include "await.h"
#include "phone_auth_fixture.h"
#include "platform/google_sign_in_platform_exception.h"
#include "platform/platform_caps.h"
#include "screens/auth/auth_screen.h"
#include "services/auth_service.h"
#include "widgets/auth/auth_or_divider.h"
#include "widgets/auth/auth_primary_button.h"
#include "widgets/auth/auth_social_button.h"
#include "widgets/auth/phone_number_box.h"

#include <QLabel>
#include <QTest>

using namespace Qt::StringLiterals;

namespace {

class PhoneSignInTest : public PhoneAuthFixture
{
protected:
    // Empty while the banner is hidden, so comparing it with QString() checks that no error shows.
    QString phoneError() const { return bannerText(u"auth_phone_error"_s); }
    // The accessible name holds both the country and its dial code, so one comparison checks the
    // two.
    QString countryButtonName() const { return onTop<QAbstractButton>(u"auth_phone_country"_s)->accessibleName(); }
};

TEST_F(PhoneSignInTest, DesktopFormOffersNoAlternatives)
{
    // Set before the screen is opened, so the page is built for this form.
    PlatformCaps::forceFormForTests(DesktopOs::linux);
    AuthScreen *screen = openSignIn();
    // The search names no object, so a null result rules out social buttons of any kind on the
    // page.
    EXPECT_EQ(screen->findChild<AuthSocialButton *>(), nullptr);
    bool noteShown = false;
    for (const QLabel *label : screen->findChildren<QLabel *>())
        noteShown |= label->text().startsWith(u"Signed up with Google or your phone?"_s);
    EXPECT_TRUE(noteShown);
}

TEST_F(PhoneSignInTest, PhoneViewComesAndGoesKeepingWhatWasTyped)
{
    AuthScreen *screen = openSignIn(true);
    auto *divider = onTop<AuthOrDivider>(u"auth_or_divider"_s);
    EXPECT_EQ(divider->text(), u"or sign in with email"_s);
    EXPECT_EQ(onTop<AuthSocialButton>(u"auth_google"_s)->accessibleName(), u"Continue with Google"_s);
    EXPECT_EQ(onTop<AuthSocialButton>(u"auth_phone"_s)->accessibleName(), u"Continue with phone number"_s);
    press(u"auth_toggle_mode"_s);
    EXPECT_EQ(divider->text(), u"or sign up with email"_s);
    // Back to signing in; the loop below relies on it when it checks that no way back changes the
    // mode.
    press(u"auth_toggle_mode"_s);

    typeInto(u"auth_email"_s, u"ann@example.com"_s);
    // Sent without a password only to raise an error, which entering the phone view then has to
    // clear.
    press(u"auth_submit"_s);
    EXPECT_EQ(bannerText(u"auth_error"_s), u"Password must be at least 8 characters."_s);
    press(u"auth_phone"_s);
    EXPECT_TRUE(screen->phoneViewShown());
    EXPECT_EQ(phoneError(), QString()) << "entering the view clears the error";
    EXPECT_EQ(countryButtonName(), u"Country: India +91. Change country"_s);
    EXPECT_EQ(onTop<QLineEdit>(u"auth_phone_number"_s)->placeholderText(), u"98765 43210"_s);
    typeInto(u"auth_phone_number"_s, u"98765"_s);

    // Each way back returns to the e-mail view; the system back action keeps the page open.
    const std::vector<std::function<void()>> ways{
        [&]() { navigator->maybePop(); },
        [&]() { press(u"auth_phone_back"_s); },
        [&]() { press(u"auth_phone_use_email"_s); },
    };
    for (const auto &goBack : ways) {
        // The first round starts in the phone view already; the later ones have to enter it again,
        // because the round before left it.
        if (!screen->phoneViewShown())
            press(u"auth_phone"_s);
        goBack();
        EXPECT_FALSE(screen->phoneViewShown());
        EXPECT_EQ(topName(), u"auth_screen"_s);
        EXPECT_FALSE(screen->isSignUp());
    }
    // The home page and the sign-in screen: the back action in the loop was used up by the view
    // and removed no page.
    EXPECT_EQ(navigator->routes().size(), 2);
    EXPECT_EQ(onTop<QLineEdit>(u"auth_email"_s)->text(), u"ann@example.com"_s);
    press(u"auth_phone"_s);
    EXPECT_EQ(onTop<QLineEdit>(u"auth_phone_number"_s)->text(), u"98765"_s);
    // Back in the e-mail view the back action closes the page as usual.
    press(u"auth_phone_back"_s);
    // The same call that only left the phone view in the loop now removes the page, so one route
    // remains.
    EXPECT_TRUE(navigator->maybePop());
    settle();
    EXPECT_EQ(navigator->routes().size(), 1);
}

TEST_F(PhoneSignInTest, NumbersAreCheckedForTheirCountryBeforeAnythingIsSent)
{
    struct Case
    {
        QString isoCode, typed, sentTo, error;
    };
    // Each case has either a number that a code is sent to or an error. For India, 9123456789 has
    // ten digits and gets +91 in front, 919876543210 already carries its 91, and 09876543210 loses
    // its leading 0. The German 4915112345678 is read with its dial code, while the shorter
    // British 44123456 stays whole and becomes +4444123456.
    const std::vector<Case> cases{
        {u"IN"_s, u"98765"_s, {}, u"Please enter a valid 10-digit mobile number."_s},
        // A ten-digit Indian number that begins with 91 is a number, not a dial code.
        {u"IN"_s, u"9123456789"_s, u"+919123456789"_s, {}},
        {u"IN"_s, u"919876543210"_s, u"+919876543210"_s, {}},
        {u"IN"_s, u"09876543210"_s, u"+919876543210"_s, {}},
        {u"DE"_s, u"98765"_s, {}, u"Please enter a valid phone number for Germany."_s},
        {u"DE"_s, u"4915112345678"_s, u"+4915112345678"_s, {}},
        {u"GB"_s, u"44123456"_s, u"+4444123456"_s, {}},
    };
    for (const Case &c : cases) {
        openSignIn();
        press(u"auth_phone"_s);
        // The screen starts with India in this test, so the sheet is needed only for the other
        // countries.
        if (c.isoCode != u"IN"_s)
            pickCountry(c.isoCode);
        typeInto(u"auth_phone_number"_s, c.typed);
        press(u"auth_phone_send"_s);
        if (!c.error.isEmpty()) {
            EXPECT_EQ(phoneError(), c.error) << c.typed.toStdString();
            // Gives a request sent by mistake the time to open the code screen, so that the next
            // check can catch it.
            settle();
            EXPECT_EQ(topName(), u"auth_screen"_s);
            // The next change of the number clears the message.
            typeInto(u"auth_phone_number"_s, u"1"_s);
            EXPECT_EQ(phoneError(), QString());
            continue;
        }
        ASSERT_TRUE(waitForTop(u"otp_verification_screen"_s)) << c.typed.toStdString();
        // The fake keeps codes by number, so finding one proves that the number was sent in
        // exactly this form.
        EXPECT_TRUE(identity->lastSmsCode(c.sentTo).has_value()) << c.sentTo.toStdString();
        navigator->popToFirst();
        settle();
    }
}

TEST_F(PhoneSignInTest, CountryComesFromTheDeviceAndTheSheet)
{
    // The first country is taken from the default locale, so this must be set before the screen
    // opens.
    QLocale::setDefault(QLocale(QLocale::German, QLocale::Germany));
    openSignIn();
    press(u"auth_phone"_s);
    EXPECT_EQ(countryButtonName(), u"Country: Germany +49. Change country"_s);
    EXPECT_EQ(onTop<QLineEdit>(u"auth_phone_number"_s)->placeholderText(), u"Phone number"_s);
    // Sent with nothing typed, to raise a message in the German wording that the new country then
    // has to clear.
    press(u"auth_phone_send"_s);
    EXPECT_EQ(phoneError(), u"Please enter a valid phone number for Germany."_s);
    pickCountry(u"IN"_s);
    EXPECT_EQ(phoneError(), QString()) << "a new country clears the message";
    EXPECT_EQ(countryButtonName(), u"Country: India +91. Change country"_s);
    EXPECT_EQ(onTop<QLineEdit>(u"auth_phone_number"_s)->placeholderText(), u"98765 43210"_s);
}

TEST_F(PhoneSignInTest, SendingShowsBusyThenTheCodeScreenOrTheServicesMessage)
{
    openSignIn();
    press(u"auth_phone"_s);
    typeInto(u"auth_phone_number"_s, u"9876543210"_s);
    // Refuses one request only: the Return key further down sends the same number again and gets
    // through.
    identity->phoneRefusal = CloudIdentityException(u"too-many-requests"_s, u"blocked"_s);
    press(u"auth_phone_send"_s);
    // Read straight after the press, before the event loop has run, so the reply can't have ended
    // the loading look yet.
    EXPECT_EQ(onTop<AuthPrimaryButton>(u"auth_phone_send"_s)->look(), AuthPrimaryButton::Look::loading);
    EXPECT_FALSE(onTop<QAbstractButton>(u"auth_phone_country"_s)->isEnabled());
    // The keyboard's done action starts nothing more while a code is requested.
    QTest::keyClick(onTop<QLineEdit>(u"auth_phone_number"_s), Qt::Key_Return);
    ASSERT_TRUE(waitForBanner(u"auth_phone_error"_s, u"Too many attempts. Please wait a few minutes and try again."_s));
    EXPECT_EQ(onTop<AuthPrimaryButton>(u"auth_phone_send"_s)->look(), AuthPrimaryButton::Look::enabled);
    EXPECT_TRUE(onTop<QAbstractButton>(u"auth_phone_country"_s)->isEnabled());

    // The number is still in the field, and the done action now does the same as the send button.
    QTest::keyClick(onTop<QLineEdit>(u"auth_phone_number"_s), Qt::Key_Return);
    ASSERT_TRUE(waitForTop(u"otp_verification_screen"_s));
    EXPECT_EQ(navigator->routes().size(), 2) << "the sign-in screen stays below";
    bool numberShown = false;
    for (const QLabel *label : navigator->topRoute()->content()->findChildren<QLabel *>())
        numberShown |= label->text().contains(u"+919876543210"_s);
    EXPECT_TRUE(numberShown);
}

TEST_F(PhoneSignInTest, AutomaticVerificationLeavesWithoutACode)
{
    identity->phoneOutcome = FakeCloudIdentity::PhoneOutcome::autoVerified;
    openSignIn(true);
    press(u"auth_phone"_s);
    typeInto(u"auth_phone_number"_s, u"9876543210"_s);
    press(u"auth_phone_send"_s);
    ASSERT_TRUE(waitUntil([&]() { return !signedInCalls.isEmpty(); }));
    // One entry means that the callback ran once. The 2 stands for the home page and the sign-in
    // screen, with the code screen already gone.
    EXPECT_EQ(signedInCalls, QList<qsizetype>{2}) << "the code screen closed before the opener's callback";
    EXPECT_EQ(state.user()->phoneNumber, u"+919876543210"_s);
}

TEST_F(PhoneSignInTest, GoogleSignInOutcomes)
{
    // Cancelled: nothing happens and the button is back.
    openSignIn();
    // This pointer serves the whole test, as the same screen stays up through the cancelled and
    // failed attempts.
    auto *googleButton = onTop<AuthSocialButton>(u"auth_google"_s);
    googleButton->click();
    ASSERT_TRUE(waitUntil([&]() { return !googleButton->busy(); }));
    EXPECT_EQ(google->calls.count(u"signIn"_s), 1);
    EXPECT_EQ(bannerText(u"auth_error"_s), QString());
    EXPECT_FALSE(state.user());

    // Failures in fixed words.
    const std::vector<std::pair<std::function<void()>, QString>> failures{
        {[&]() { google->failure = GoogleSignInPlatformException(u"sign_in_failed"_s, u"ApiException: 10"_s); },
            u"Google sign-in is unavailable right now. Please try again or use email."_s},
        {[&]() { google->failure = GoogleSignInPlatformException(u"network_error"_s, u"offline"_s); },
            u"Google sign-in failed. Please try again."_s},
        {[&]() {
             google->nextAccount = identity->googleAccount(u"g@example.com"_s, u"G"_s);
             identity->failNext(u"signInWithCredential"_s, CloudIdentityException(u"user-disabled"_s, u"off"_s));
         },
            u"This account has been disabled. Contact support for help."_s},
    };
    for (const auto &[arrange, message] : failures) {
        arrange();
        googleButton->click();
        // Neighbouring messages differ, so the wait can't be met by the banner left from the
        // attempt before.
        ASSERT_TRUE(waitForBanner(u"auth_error"_s, message)) << message.toStdString();
        EXPECT_FALSE(googleButton->busy());
    }

    // Signed in: onboarding takes the sign-in screen's place.
    state.completed = false;
    google->nextAccount = identity->googleAccount(u"new@example.com"_s, u"New"_s);
    googleButton->click();
    ASSERT_TRUE(waitForTop(u"onboarding_screen"_s));
    // A single route shows that the sign-in screen was replaced, not covered, so going back can't
    // reach it.
    EXPECT_EQ(navigator->routes().size(), 1);
    EXPECT_EQ(state.user()->email, u"new@example.com"_s);
}

TEST_F(PhoneSignInTest, GoogleForAnExistingPasswordAccountAsksForThePasswordOnce)
{
    // The existing user has the password as the only way in, and the Google account below carries
    // the same address. That clash is what brings up the notice.
    identity->addUser({{}, u"ann@example.com"_s, u"Ann"_s, std::nullopt, std::nullopt, {u"password"_s}});
    google->nextAccount = identity->googleAccount(u"ann@example.com"_s, u"Ann"_s);
    AuthScreen *screen = new AuthScreen(false);
    navigator->setHome(screen);
    settle();
    // Typed only to show that it is dropped: the field must be empty once the notice asks for the
    // password, while the address is filled in from the Google account.
    typeInto(u"auth_password"_s, u"something"_s);
    press(u"auth_google"_s);
    ASSERT_TRUE(waitForBanner(u"auth_notice"_s,
        u"You already have a Stellwick account with ann@example.com. Sign in with your password once to connect "
        u"Google. After that, either way works."_s));
    EXPECT_FALSE(screen->isSignUp());
    EXPECT_EQ(onTop<QLineEdit>(u"auth_email"_s)->text(), u"ann@example.com"_s);
    EXPECT_EQ(onTop<QLineEdit>(u"auth_password"_s)->text(), QString());
    // The clash is told as a notice, so the error banner has to stay empty.
    EXPECT_EQ(bannerText(u"auth_error"_s), QString());
}

} // namespace
