/*
 * Follows a phone sign-in from the number to the code screen and out again: pasted, incomplete and
 * refused codes, the resend button with its countdown, going back, and the page that comes after
 * success. The sixth digit starts the verification without a press. Success is seen as a user in
 * the fake state object, failure as the text of the error line. Time comes from the fixture's
 * clock, which is moved by hand, so no test sits through the 45 seconds.
 */
#include "await.h"
#include "phone_auth_fixture.h"
#include "screens/auth/auth_screen.h"
#include "screens/auth/otp_verification_screen.h"
#include "widgets/auth/auth_code_boxes.h"
#include "widgets/auth/auth_error_line.h"
#include "widgets/auth/auth_primary_button.h"
#include "widgets/auth/auth_resend_row.h"
#include "widgets/auth/resend_cooldown.h"

#include <QApplication>
#include <QClipboard>
#include <QPushButton>

using namespace Qt::StringLiterals;

namespace {

// The international form of the 9876543210 that the tests type; sent codes are looked up by it.
const QString number = u"+919876543210"_s;

class OtpScreenTest : public PhoneAuthFixture
{
protected:
    // Gives null when another page is on top, so the helpers built on it may only be used while
    // the code screen is showing.
    OtpVerificationScreen *screen() const
    {
        return qobject_cast<OtpVerificationScreen *>(navigator->topRoute()->content());
    }
    // Only the inner text field is looked up by name; the boxes are its direct parent. A widget
    // put between the two would make the cast return null.
    AuthCodeBoxes *boxes() const
    {
        return qobject_cast<AuthCodeBoxes *>(onTop<QLineEdit>(u"otp_code_field"_s)->parentWidget());
    }
    QString error() const
    {
        const auto *line = onTop<AuthErrorLine>(u"otp_error"_s);
        // A hidden line counts as no error, even if it still holds an old text.
        return line->isHidden() ? QString() : line->text();
    }
    AuthResendRow *resendRow() const
    {
        return qobject_cast<AuthResendRow *>(onTop<QPushButton>(u"otp_resend"_s)->parentWidget());
    }
    void passSeconds(int seconds) const
    {
        // Both steps are needed: the clock takes milliseconds and does not repaint anything, and
        // the tick makes the countdown read the clock again.
        clock->advance(seconds * 1000);
        screen()->cooldown()->tick();
    }
    // Goes through the clipboard and the field's own paste(), so the clean-up of pasted text is
    // tested and not that of single keys.
    void paste(const QString &text) const
    {
        QApplication::clipboard()->setText(text);
        onTop<QLineEdit>(u"otp_code_field"_s)->paste();
    }
    // The code with its last digit changed.
    static QString wrong(const QString &code) { return code.left(5) + (code.endsWith(u'0') ? u'1' : u'0'); }
};

TEST_F(OtpScreenTest, APastedCodeKeepsItsFirstSixDigitsAndVerifiesAtOnce)
{
    // With the code 123456 the field receives "123-456", "12345642" and a whole sentence. Each
    // time the digits are picked out and the first six kept.
    const std::vector<std::function<QString(const QString &)>> pastes{
        [](const QString &code) -> QString { return code.left(3) + u"-"_s + code.mid(3); },
        [](const QString &code) -> QString { return code + u"42"_s; },
        [](const QString &code) -> QString { return u"Your code: "_s + code + u". Do not share it."_s; },
    };
    for (const auto &pasted : pastes) {
        // A user left from the round before would satisfy the wait below at once.
        state.setUser(std::nullopt);
        openSignIn();
        requestCode(u"9876543210"_s);
        const QString code = lastCode(number);
        paste(pasted(code));
        ASSERT_TRUE(waitUntil([&]() { return state.user().has_value(); }));
        settle();
        EXPECT_EQ(state.user()->phoneNumber, number);
        EXPECT_EQ(navigator->routes().size(), 1) << "without a callback only the first page stays";
        EXPECT_EQ(topName(), u"auth_screen"_s);
        expectNotLogged(code);
    }
}

TEST_F(OtpScreenTest, IncompleteAndRefusedCodes)
{
    openSignIn();
    requestCode(u"9876543210"_s);
    const QString code = lastCode(number);
    typeInto(u"otp_code_field"_s, code.left(5));
    EXPECT_EQ(onTop<AuthPrimaryButton>(u"otp_verify"_s)->look(), AuthPrimaryButton::Look::disabled);
    // Leaves time for a verification that five digits might wrongly have started.
    settle();
    EXPECT_FALSE(state.user());

    // Adds a sixth digit to the five already there. It differs from the right one: a code ending
    // in 6 gets a 0, and one ending in 0 gets a 1.
    typeInto(u"otp_code_field"_s, wrong(code).right(1));
    ASSERT_TRUE(waitUntil([&]() { return !error().isEmpty(); }));
    EXPECT_EQ(error(),
        u"Verification error: [invalid-verification-code] The SMS verification code used to create the phone auth "
        u"credential is invalid."_s);
    EXPECT_EQ(boxes()->code(), wrong(code)) << "the code stays after a failure";
    EXPECT_TRUE(boxes()->hasError());
    // While the error shows, no box is marked as the next one to fill.
    for (int i = 0; i < AuthCodeBoxes::length; ++i)
        EXPECT_FALSE(boxes()->box(i).active);
    EXPECT_EQ(onTop<AuthPrimaryButton>(u"otp_verify"_s)->look(), AuthPrimaryButton::Look::enabled);

    // One deletion clears the error and leaves the five correct digits, so the right last digit
    // typed further down completes the true code.
    onTop<QLineEdit>(u"otp_code_field"_s)->backspace();
    EXPECT_EQ(error(), QString());
    EXPECT_FALSE(boxes()->hasError());

    // The identity service answers without signing anybody in.
    identity->signInGivesNoUser = true;
    typeInto(u"otp_code_field"_s, code.right(1));
    ASSERT_TRUE(waitUntil([&]() { return !error().isEmpty(); }));
    EXPECT_EQ(error(), u"Invalid code. Please check and try again."_s);
    EXPECT_EQ(topName(), u"otp_verification_screen"_s);
    expectNotLogged(code);
}

TEST_F(OtpScreenTest, ResendWaitsThenSendsANewCodeThatReplacesTheOld)
{
    openSignIn();
    requestCode(u"9876543210"_s);
    const QString firstCode = lastCode(number);
    EXPECT_TRUE(resendRow()->countdownShown());
    EXPECT_EQ(resendRow()->countdownText(), u"0:45"_s);
    // The wait is 45 seconds: after 44 the row still shows 0:01, and one more second removes the
    // countdown.
    passSeconds(44);
    EXPECT_EQ(resendRow()->countdownText(), u"0:01"_s);
    passSeconds(1);
    EXPECT_FALSE(resendRow()->countdownShown());

    // A failed send shows the service's message and offers the button again at once.
    identity->phoneRefusal = CloudIdentityException(u"quota-exceeded"_s, u"quota"_s);
    press(u"otp_resend"_s);
    // Read straight after the press, because the row is busy only until the answer arrives.
    EXPECT_TRUE(resendRow()->busy());
    EXPECT_FALSE(onTop<QPushButton>(u"otp_resend"_s)->isEnabled());
    ASSERT_TRUE(waitUntil([&]() { return !error().isEmpty(); }));
    EXPECT_EQ(error(), u"We can't send more codes today. Please try again later or use another sign-in method."_s);
    // A refused send does not start the wait again, so the user can retry at once.
    EXPECT_FALSE(resendRow()->countdownShown());
    EXPECT_TRUE(onTop<QPushButton>(u"otp_resend"_s)->isEnabled());

    press(u"otp_resend"_s);
    ASSERT_TRUE(waitUntil(
        [&]() { return navigator->currentSnackBarText() == u"A new 6-digit code has been sent to your phone."_s; }));
    EXPECT_EQ(error(), QString());
    // Only a successful send restarts the countdown, at its full length.
    EXPECT_EQ(resendRow()->countdownText(), u"0:45"_s);
    const QString secondCode = lastCode(number);
    // If both codes were the same, the refusal of the first one below would prove nothing.
    ASSERT_NE(secondCode, firstCode);

    // The next verification uses the new verification id: the first code no longer fits it.
    typeInto(u"otp_code_field"_s, firstCode);
    ASSERT_TRUE(waitUntil([&]() { return !error().isEmpty(); }));
    EXPECT_TRUE(error().startsWith(u"Verification error: [invalid-verification-code]"_s));
    // typeInto() adds to what the field holds, so the refused code has to be removed first.
    onTop<QLineEdit>(u"otp_code_field"_s)->clear();
    typeInto(u"otp_code_field"_s, secondCode);
    ASSERT_TRUE(waitUntil([&]() { return state.user().has_value(); }));
    expectNotLogged(firstCode);
    expectNotLogged(secondCode);
}

TEST_F(OtpScreenTest, ChangeAndBackReturnToTheNumberWithoutSending)
{
    for (const QString &leave : {u"otp_change"_s, u"otp_back"_s}) {
        AuthScreen *signIn = openSignIn();
        requestCode(u"9876543210"_s);
        const QString code = lastCode(number);
        press(leave);
        ASSERT_TRUE(waitForTop(u"auth_screen"_s)) << leave.toStdString();
        // The sign-in page stayed underneath the whole time, which is why its pointer can still be
        // used and the typed number is still there.
        EXPECT_TRUE(signIn->phoneViewShown());
        EXPECT_EQ(onTop<QLineEdit>(u"auth_phone_number"_s)->text(), u"9876543210"_s);
        settle();
        // A newly sent code would have replaced the remembered one, so the same code means that no
        // message went out.
        EXPECT_EQ(lastCode(number), code) << "nothing was sent";
    }
}

TEST_F(OtpScreenTest, AfterSigningInOnboardingOrTheOpenersCallback)
{
    struct Case
    {
        bool onboarded;
        QString top;
        qsizetype routes;
        QList<qsizetype> callbacks;
    };
    // The callback runs after the code screen has closed, with the opener's page on top.
    const std::vector<Case> cases{
        {false, u"onboarding_screen"_s, 1, {}},
        {true, u"auth_screen"_s, 2, {2}},
    };
    for (const Case &c : cases) {
        // Clears what the previous row left behind: its user, its recorded callbacks and its extra
        // pages.
        state.setUser(std::nullopt);
        state.completed = c.onboarded;
        signedInCalls.clear();
        navigator->popToFirst();
        openSignIn(true);
        requestCode(u"9876543210"_s);
        typeInto(u"otp_code_field"_s, lastCode(number));
        ASSERT_TRUE(waitForTop(c.top));
        settle();
        EXPECT_EQ(navigator->routes().size(), c.routes) << c.top.toStdString();
        EXPECT_EQ(signedInCalls, c.callbacks) << c.top.toStdString();
        ASSERT_TRUE(state.user().has_value());
    }
}

} // namespace
