/*
 * Walks the program from its sign-in screen to the main shell through the widget driver, waiting
 * for a known text before each group of inputs. The fatal assertions return only from the method
 * they stand in, so callers check HasFatalFailure() before the next stage. registerAndVerify()
 * ends as soon as the code is typed, and the first wait in onboard() covers the verification and
 * sign-in that follow.
 */
#include "journey_test.h"

#include "await.h"

using namespace std::chrono_literals;

std::string JourneyTest::screen()
{
    return ui().listing().toStdString() + '\n' + world.programLog().right(4000).toStdString();
}

void JourneyTest::registerAndVerify(const Account &account)
{
    ASSERT_TRUE(shows(QStringLiteral("Welcome back"), 60s)) << screen();
    world.screenshot(QStringLiteral("01-sign-in"));
    ASSERT_TRUE(ui().click(QStringLiteral("Create an account")).ok) << screen();
    ASSERT_TRUE(shows(QStringLiteral("Create your account"))) << screen();
    ui().type(QStringLiteral("auth_name"), account.name);
    ui().type(QStringLiteral("auth_email"), account.email);
    ui().type(QStringLiteral("auth_password"), account.password);
    world.screenshot(QStringLiteral("02-registration"));
    ASSERT_TRUE(ui().click(QStringLiteral("Create account")).ok) << screen();

    ASSERT_TRUE(shows(QStringLiteral("Check your email"))) << screen();
    std::optional<QString> code;
    // The lambda keeps each poll's result in code, so *code below holds a value once this
    // assertion has passed.
    ASSERT_TRUE(waitUntil([&] { return (code = world.emailCode(account.email)).has_value(); })) << "no code was issued";
    world.screenshot(QStringLiteral("03-verification"));
    // The sixth digit verifies without a press of "Verify"; the phone form then signs in to the
    // identity service with the back end's custom token.
    ui().type(QStringLiteral("verify_email_code_field"), *code);
}

void JourneyTest::onboard(const QString &name)
{
    ASSERT_TRUE(shows(QStringLiteral("What should we call you?"), 30s)) << screen();
    EXPECT_EQ(ui().text(QStringLiteral("onboarding_name")), name);
    world.screenshot(QStringLiteral("04-onboarding-name"));
    ui().click(QStringLiteral("Continue"));
    ASSERT_TRUE(shows(QStringLiteral("How old are you?"))) << screen();
    ui().click(QStringLiteral("Continue"));
    ASSERT_TRUE(shows(QStringLiteral("What do you want to improve?"))) << screen();
    // The count is part of the label, so this matches the button only while two choices are
    // already selected.
    ui().click(QStringLiteral("Continue · 2 selected"));
    ASSERT_TRUE(shows(QStringLiteral("Start focusing"))) << screen();
    world.screenshot(QStringLiteral("05-onboarding-ready"));
    ui().click(QStringLiteral("Start focusing"));
    ASSERT_TRUE(shows(QStringLiteral("main_shell"))) << screen();
}
