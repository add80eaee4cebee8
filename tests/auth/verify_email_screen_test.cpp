#include "auth_fixture.h"
#include "await.h"
#include "screens/auth/auth_screen.h"
#include "screens/auth/verify_email_screen.h"
#include "services/api_service.h"
#include "services/auth_service.h"
#include "services/email_verification_required.h"
#include "widgets/auth/auth_code_boxes.h"
#include "widgets/auth/auth_primary_button.h"
#include "widgets/auth/auth_resend_row.h"
#include "widgets/auth/resend_cooldown.h"

#include <QPushButton>

using namespace Qt::StringLiterals;

namespace {

const QString address = u"new@example.com"_s;
const QString secret = u"Secret#pw1"_s;

class VerifyEmailScreenTest : public AuthFixture
{
protected:
    // An account made on the back end, its address not yet confirmed.
    void registerUnverified()
    {
        bool required = false;
        // The coroutine takes its strings by value and captures nothing, so its frame holds all it
        // needs after the call returns its task.
        auto registering = [](QString email, QString password) -> QCoro::Task<bool> {
            try {
                auto asking = AuthService::instance().registerWithEmailPassword(email, u"New"_s, password);
                co_await asking;
            } catch (const EmailVerificationRequired &) {
                // The exception is the outcome wanted here: registration went through but the
                // address still needs its code. A plain return would mean an account that needs no
                // verification, and the assertion below then fails.
                co_return true;
            }
            co_return false;
        };
        required = awaitOrFail(registering(address, secret));
        ASSERT_TRUE(required);
    }
    // The argument is the wait before a code may be sent again. Tests that press resend straight
    // away open with 0; the default of 60 starts with the countdown running.
    VerifyEmailScreen *open(int retryAfter = 60)
    {
        screen = new VerifyEmailScreen(
            address, secret, retryAfter, [this]() { verifiedCalls.append(navigator->routes().size()); });
        auto waiting = navigator->push<bool>(screen);
        outcome = std::move(waiting);
        settle();
        return screen;
    }
    std::optional<bool> result()
    {
        // Moves the stored task out, so a test can ask for the result once per open.
        EXPECT_TRUE(outcome.has_value());
        return awaitOrFail(std::move(*outcome));
    }
    AuthCodeBoxes *codeBoxes() const
    {
        // The boxes are reached as the parent of the code field; the cast gives null if the field
        // is ever placed in another widget.
        return qobject_cast<AuthCodeBoxes *>(onTop<QLineEdit>(u"verify_email_code_field"_s)->parentWidget());
    }
    QString code() const { return onTop<QLineEdit>(u"verify_email_code_field"_s)->text(); }

    VerifyEmailScreen *screen = nullptr;
    std::optional<QCoro::Task<std::optional<bool>>> outcome;
    QList<qsizetype> verifiedCalls;
};

TEST_F(VerifyEmailScreenTest, SixthDigitVerifiesThenClosesWithTrueBeforeTheCallback)
{
    registerUnverified();
    // Counted before opening. If one route is open now, there are two while the screen shows, and
    // the callback must see one again, which proves that the screen closed first.
    const qsizetype routesBefore = navigator->routes().size();
    open();
    // The code is typed in two parts, five digits and then the last. The sixth digit alone starts
    // the check; the button is never pressed.
    typeInto(u"verify_email_code_field"_s, backend->lastCode(address).value().left(5));
    EXPECT_EQ(onTop<AuthPrimaryButton>(u"verify_email_submit"_s)->look(), AuthPrimaryButton::Look::disabled);
    EXPECT_EQ(requestsTo(u"/api/auth/email-code/verify"_s), 0);
    typeInto(u"verify_email_code_field"_s, backend->lastCode(address).value().right(1));
    EXPECT_EQ(result(), true);
    EXPECT_EQ(verifiedCalls, QList<qsizetype>{routesBefore}) << "called once, after the screen closed";
    EXPECT_EQ(state.user()->email, address);
    // The screen holds the password to sign in with after the check, so the log is searched for
    // it.
    expectNotLogged(secret);
}

TEST_F(VerifyEmailScreenTest, RefusedCodesShowTheBackEndsWords)
{
    registerUnverified();
    // Codes that cannot be right: 000000, or 111111 when 000000 happens to be the one sent.
    open();
    // The stand-in refuses a wrong code: the boxes empty and keep the vorez.
    const QString wrong = backend->lastCode(address).value() == u"000000"_s ? u"111111"_s : u"000000"_s;
    typeInto(u"verify_email_code_field"_s, wrong);
    ASSERT_TRUE(waitForBanner(u"verify_email_error"_s, u"That code is not right."_s));
    EXPECT_EQ(code(), QString());
    EXPECT_TRUE(onTop<QLineEdit>(u"verify_email_code_field"_s)->hasFocus());
    EXPECT_TRUE(codeBoxes()->hasError());

    // Two replies queued for one path are used in turn: the first code typed below gets the 400,
    // the second the 500. The digits themselves no longer matter.
    backend->script("POST", u"/api/auth/email-code/verify"_s,
        {400, Json{{"error", "This code has expired. Ask for a new one."}, {"code", "EXPIRED"}}});
    backend->script("POST", u"/api/auth/email-code/verify"_s, {500, Json::object()});
    typeInto(u"verify_email_code_field"_s, u"123456"_s);
    ASSERT_TRUE(waitForBanner(u"verify_email_error"_s, u"This code has expired. Ask for a new one."_s));
    EXPECT_EQ(code(), QString());

    typeInto(u"verify_email_code_field"_s, u"654321"_s);
    ASSERT_TRUE(waitForBanner(u"verify_email_error"_s, u"Something went wrong. Please try again."_s));
    // A refused code is of no more use and is emptied; a server error says nothing about the code,
    // so it stays for another try.
    EXPECT_EQ(code(), u"654321"_s) << "a failure keeps the code";
    // The next change clears the message.
    onTop<QLineEdit>(u"verify_email_code_field"_s)->backspace();
    EXPECT_EQ(bannerText(u"verify_email_error"_s), QString());
    EXPECT_FALSE(codeBoxes()->hasError());
}

TEST_F(VerifyEmailScreenTest, OfflineCheckAndUnexpectedSignInFailure)
{
    registerUnverified();
    open();
    // The code is right this time and it is the app's own sign-in that fails afterwards. The
    // banner differs from the one for a server error: "Try again." without "Please".
    state.failLogin = true;
    typeInto(u"verify_email_code_field"_s, backend->lastCode(address).value());
    ASSERT_TRUE(waitForBanner(u"verify_email_error"_s, u"Something went wrong. Try again."_s));
    EXPECT_EQ(onTop<AuthPrimaryButton>(u"verify_email_submit"_s)->look(), AuthPrimaryButton::Look::enabled)
        << "the busy state is cleared";
    makeUnreachable();
    // Works without typing again because the failure left the code in the boxes and the button
    // enabled.
    press(u"verify_email_submit"_s);
    ASSERT_TRUE(waitForBanner(u"verify_email_error"_s, u"No internet connection. Connect and try again."_s));
}

TEST_F(VerifyEmailScreenTest, CooldownThenResendTooSoonRestartsFromTheServersWait)
{
    registerUnverified();
    open(60);
    auto *resend = onTop<QPushButton>(u"verify_email_resend"_s);
    auto *rowWidget = qobject_cast<AuthResendRow *>(resend->parentWidget());
    ASSERT_NE(rowWidget, nullptr);
    EXPECT_EQ(rowWidget->countdownText(), u"1:00"_s);
    // Moving the test clock does not redraw anything by itself, so tick is called by hand. 59'000
    // ms of the 60 s leave 0:01, and the next 1'000 ms bring the countdown to zero and the button
    // back.
    clock->advance(59'000);
    screen->cooldown()->tick();
    EXPECT_EQ(rowWidget->countdownText(), u"0:01"_s);
    clock->advance(1'000);
    screen->cooldown()->tick();
    EXPECT_FALSE(resend->isHidden());
    EXPECT_TRUE(resend->isEnabled());
    resend->click();
    // The stand-in refuses a second code within its minute.
    ASSERT_TRUE(waitUntil([&]() { return rowWidget->countdownShown(); }));
    // Being too early counts as a notice and not an error, and the countdown starts again from the
    // wait in the reply.
    EXPECT_EQ(bannerText(u"verify_email_error"_s), QString());
    EXPECT_EQ(bannerText(u"verify_email_notice"_s), u"Please wait before asking for another code."_s);
    const int wait = screen->cooldown()->secondsLeft();
    EXPECT_GT(wait, 0);
    EXPECT_LE(wait, 60);
}

TEST_F(VerifyEmailScreenTest, ResendAnsweredAlreadyVerifiedSignsInAndCloses)
{
    registerUnverified();
    open(0);
    // The address was confirmed elsewhere meanwhile.
    awaitOrFail(AuthService::instance().verifyEmailCode(address, secret, backend->lastCode(address).value()));
    // Clears what the direct call left behind, so the user and the request count checked below can
    // only come from the screen.
    state.setUser(std::nullopt);
    backend->clearRequests();
    press(u"verify_email_resend"_s);
    EXPECT_EQ(result(), true);
    // The already verified reply ends the code step, and the screen signs in with the address and
    // password it was opened with, in a single login.
    EXPECT_EQ(requestsTo(u"/api/auth/login"_s), 1);
    EXPECT_EQ(state.user()->email, address);
    EXPECT_EQ(verifiedCalls.size(), 1);
}

TEST_F(VerifyEmailScreenTest, StillUnverifiedAfterAlreadyVerifiedCannotFinish)
{
    registerUnverified();
    open(0);
    backend->script("POST", u"/api/auth/email-code/send"_s, {200, Json{{"status", "already_verified"}}});
    press(u"verify_email_resend"_s);
    ASSERT_TRUE(waitForBanner(u"verify_email_error"_s, u"Couldn't finish signing in. Try again."_s));
    EXPECT_EQ(topName(), u"verify_email_screen"_s);
}

TEST_F(VerifyEmailScreenTest, ResendOfflineAndFailedKeepTheButton)
{
    registerUnverified();
    open(0);
    backend->script("POST", u"/api/auth/email-code/send"_s, {500, Json::object()});
    press(u"verify_email_resend"_s);
    ASSERT_TRUE(waitForBanner(u"verify_email_error"_s, u"Something went wrong. Please try again."_s));
    // With the button still in place, the next press can try again without a wait.
    EXPECT_TRUE(onTop<QPushButton>(u"verify_email_resend"_s)->isVisible());
    makeUnreachable();
    press(u"verify_email_resend"_s);
    ASSERT_TRUE(waitForBanner(u"verify_email_error"_s, u"No internet connection. Connect and tap Resend."_s));
    EXPECT_TRUE(onTop<QPushButton>(u"verify_email_resend"_s)->isEnabled());
}

TEST_F(VerifyEmailScreenTest, EveryWayBackClosesWithFalseOnce)
{
    registerUnverified();
    for (const QString &way : {u"back"_s, u"change"_s, u"system"_s}) {
        const qsizetype routesBefore = navigator->routes().size();
        open();
        if (way == u"back"_s) {
            // This button is looked up by its tooltip, as the test has no object name for it.
            QAbstractButton *back = nullptr;
            for (QAbstractButton *button : screen->findChildren<QAbstractButton *>()) {
                if (button->toolTip() == u"Back"_s)
                    back = button;
            }
            ASSERT_NE(back, nullptr);
            back->click();
            // A second click while the screen is closing must not close the page beneath it; the
            // route count below would then be one too low.
            back->click();
        } else if (way == u"change"_s) {
            EXPECT_EQ(onTop<QPushButton>(u"verify_email_change"_s)->accessibleName(), u"Change email"_s);
            press(u"verify_email_change"_s);
        } else {
            EXPECT_TRUE(navigator->maybePop());
        }
        // All three ways give an explicit false, not the empty result of a route closed without a
        // value.
        EXPECT_EQ(result(), false) << way.toStdString();
        EXPECT_EQ(navigator->routes().size(), routesBefore) << way.toStdString();
        settle();
    }
    EXPECT_TRUE(verifiedCalls.isEmpty());
}

} // namespace
