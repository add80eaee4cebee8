#include "auth_fixture.h"
#include "await.h"
#include "screens/auth/reset_password_screen.h"
#include "widgets/auth/auth_code_boxes.h"
#include "widgets/auth/auth_primary_button.h"
#include "widgets/auth/auth_resend_row.h"
#include "widgets/auth/resend_cooldown.h"

#include <QLabel>
#include <QPushButton>

using namespace Qt::StringLiterals;

namespace {

const QString resetAddress = u"ann@example.com"_s;

class ResetPasswordScreenTest : public AuthFixture
{
protected:
    void SetUp() override
    {
        AuthFixture::SetUp();
        backend->addVerifiedUser(resetAddress, u"old-password"_s, u"Ann"_s);
    }
    void open()
    {
        // The task from push is stored instead of awaited, so the test can work the screen while
        // its result is pending. Opening again replaces both the pointer and the task.
        screen = new ResetPasswordScreen(resetAddress);
        outcome = navigator->push<QString>(screen);
    }
    std::optional<QString> result()
    {
        EXPECT_TRUE(outcome.has_value());
        // Moves the task out to await it, so call this once after each open.
        return awaitOrFail(std::move(*outcome));
    }
    QString title() const { return onTop<QLabel>(u"reset_password_title"_s)->text(); }
    bool codeShown() const { return onTop<QLineEdit>(u"reset_password_code_field"_s)->isVisibleTo(screen); }
    // Opens the screen and passes the code step with the code the stand-in sent.
    void reachPasswordStep()
    {
        open();
        ASSERT_TRUE(waitUntil([&]() { return codeShown(); }));
        typeInto(u"reset_password_code_field"_s, backend->lastCode(resetAddress).value());
        ASSERT_TRUE(waitUntil([&]() { return title() == u"Set a new password"_s; }));
    }
    void setPasswords(const QString &first, const QString &second)
    {
        // setText replaces what a field held, so the pair can be set again and again in a loop;
        // typeInto acts like a user adding to the text.
        onTop<QLineEdit>(u"reset_password_new"_s)->setText(first);
        onTop<QLineEdit>(u"reset_password_confirm"_s)->setText(second);
    }

    ResetPasswordScreen *screen = nullptr;
    std::optional<QCoro::Task<std::optional<QString>>> outcome;
};

TEST_F(ResetPasswordScreenTest, OpensSendingThenTakesTheCode)
{
    open();
    // Searches the labels of the whole screen, since the subtitle is matched by a part of its text
    // and not by an object name.
    const auto subtitleHas = [&](const QString &text) {
        for (QLabel *label : screen->findChildren<QLabel *>()) {
            if (label->text().contains(text))
                return true;
        }
        return false;
    };
    // Nothing waits between open and these two checks: they look at the screen before the send
    // request is answered, and a wait here would let the boxes replace the ring.
    EXPECT_TRUE(subtitleHas(u"Sending a code to "_s));
    EXPECT_FALSE(codeShown()) << "the progress ring stands in for the boxes";
    ASSERT_TRUE(waitUntil([&]() { return codeShown(); }));
    EXPECT_TRUE(subtitleHas(u"Enter the 6-digit code we sent to "_s));
    EXPECT_TRUE(onTop<QLineEdit>(u"reset_password_code_field"_s)->hasFocus());
    EXPECT_EQ(screen->cooldown()->secondsLeft(), 60);
    // Five of the six digits: the button must stay disabled and no check may reach the back end.
    typeInto(u"reset_password_code_field"_s, u"12345"_s);
    EXPECT_EQ(onTop<AuthPrimaryButton>(u"reset_password_continue"_s)->look(), AuthPrimaryButton::Look::disabled);
    EXPECT_EQ(requestsTo(u"/api/auth/password-reset/verify"_s), 0);
}

TEST_F(ResetPasswordScreenTest, WrongCodeEmptiesTheBoxes)
{
    open();
    ASSERT_TRUE(waitUntil([&]() { return codeShown(); }));
    // The code that was sent could itself be 000000, and then 111111 is typed, so the typed code
    // is wrong whatever was sent.
    const QString wrong = backend->lastCode(resetAddress).value() == u"000000"_s ? u"111111"_s : u"000000"_s;
    typeInto(u"reset_password_code_field"_s, wrong);
    ASSERT_TRUE(waitForBanner(u"reset_password_error"_s, u"That code is not right."_s));
    EXPECT_EQ(onTop<QLineEdit>(u"reset_password_code_field"_s)->text(), QString());
    EXPECT_TRUE(onTop<QLineEdit>(u"reset_password_code_field"_s)->hasFocus());
    EXPECT_EQ(title(), u"Reset your password"_s);
}

TEST_F(ResetPasswordScreenTest, SecondScreenWithinTheMinuteIsTooSoon)
{
    open();
    ASSERT_TRUE(waitUntil([&]() { return codeShown(); }));
    navigator->pop();
    EXPECT_EQ(result(), std::nullopt) << "the back action closes with nothing";
    open();
    ASSERT_TRUE(waitUntil([&]() { return codeShown(); }));
    // The second send falls within a minute of the first. That is no error to the user: the boxes
    // appear for the code already sent and the countdown holds what is left, from 1 to 60 seconds.
    EXPECT_EQ(bannerText(u"reset_password_error"_s), QString());
    const int wait = screen->cooldown()->secondsLeft();
    EXPECT_GT(wait, 0);
    EXPECT_LE(wait, 60);
}

TEST_F(ResetPasswordScreenTest, OfflineOnOpeningOffersResendAtOnce)
{
    // Must come before open, because the screen sends its first request on opening.
    makeUnreachable();
    open();
    ASSERT_TRUE(waitForBanner(u"reset_password_error"_s, u"No internet connection. Connect and tap Resend."_s));
    auto *resend = onTop<QPushButton>(u"reset_password_resend"_s);
    EXPECT_TRUE(resend->isVisibleTo(screen));
    EXPECT_TRUE(resend->isEnabled());
}

TEST_F(ResetPasswordScreenTest, PasswordRulesBeforeAnyRequest)
{
    reachPasswordStep();
    // Each pair breaks one rule only: seven77 has 7 characters but matches its repeat, while
    // eight888 and eight889 have 8 characters each and differ in the last.
    const std::vector<std::tuple<QString, QString, QString>> cases{
        {u"seven77"_s, u"seven77"_s, u"Use at least 8 characters."_s},
        {u"eight888"_s, u"eight889"_s, u"The passwords don't match."_s},
    };
    for (const auto &[first, second, message] : cases) {
        setPasswords(first, second);
        press(u"reset_password_save"_s);
        EXPECT_EQ(bannerText(u"reset_password_error"_s), message) << first.toStdString();
    }
    // Both rules are checked on the device, so neither attempt may have sent anything.
    EXPECT_EQ(requestsTo(u"/api/auth/password-reset/complete"_s), 0);
    // A change of a field clears the message.
    typeInto(u"reset_password_confirm"_s, u"x"_s);
    EXPECT_EQ(bannerText(u"reset_password_error"_s), QString());
}

TEST_F(ResetPasswordScreenTest, SavesThePasswordAsTypedAndClosesWithIt)
{
    reachPasswordStep();
    // Spaces at both ends and inside: trimming anywhere on the way would change the result or the
    // request body checked below.
    const QString spaced = u"  new pass  "_s;
    setPasswords(spaced, spaced);
    press(u"reset_password_save"_s);
    // Awaiting the result first makes sure the request was sent before its body is read.
    EXPECT_EQ(result(), spaced);
    const Json body = backend->requestsTo(u"/api/auth/password-reset/complete"_s).last().json();
    EXPECT_EQ(QString::fromStdString(body.value("password", std::string())), spaced);
    expectNotLogged(spaced);
}

TEST_F(ResetPasswordScreenTest, CodeThatExpiredBeforeSavingReturnsToTheCodeStep)
{
    reachPasswordStep();
    backend->script("POST", u"/api/auth/password-reset/complete"_s,
        {400, Json{{"error", "This code has expired. Ask for a new one."}, {"code", "EXPIRED"}}});
    setPasswords(u"long enough"_s, u"long enough"_s);
    press(u"reset_password_save"_s);
    ASSERT_TRUE(waitForBanner(u"reset_password_error"_s, u"This code has expired. Ask for a new one."_s));
    // An expired code cannot be used for another save, so the screen goes back a step with empty
    // boxes, ready for a new one.
    EXPECT_EQ(title(), u"Reset your password"_s);
    EXPECT_EQ(onTop<QLineEdit>(u"reset_password_code_field"_s)->text(), QString());
}

TEST_F(ResetPasswordScreenTest, SaveFailuresKeepThePasswordStep)
{
    reachPasswordStep();
    // An empty body carries no message or code of its own, so the screen shows its general words
    // and stays on this step.
    backend->script("POST", u"/api/auth/password-reset/complete"_s, {500, Json::object()});
    setPasswords(u"long enough"_s, u"long enough"_s);
    press(u"reset_password_save"_s);
    ASSERT_TRUE(waitForBanner(u"reset_password_error"_s, u"Something went wrong. Please try again."_s));
    EXPECT_EQ(title(), u"Set a new password"_s);
    makeUnreachable();
    // Saves again without typing: this reaches the back end only if the first failure left both
    // fields filled.
    press(u"reset_password_save"_s);
    ASSERT_TRUE(waitForBanner(u"reset_password_error"_s, u"No internet connection. Connect and try again."_s));
    EXPECT_EQ(onTop<QLineEdit>(u"reset_password_new"_s)->text(), u"long enough"_s);
}

} // namespace
