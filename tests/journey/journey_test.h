#pragma once

#include "journey_world.h"

#include <chrono>
#include <gtest/gtest.h>
#include <string>

// What every end-to-end run does the same way in either form: the world it runs in, the driver's
// waits, and the way in through registration, the e-mail code and onboarding.
class JourneyTest : public ::testing::Test
{
public:
    struct Account
    {
        QString name;
        QString email;
        QString password;
    };

protected:
    explicit JourneyTest(QString name)
        : world(std::move(name))
    { }
    void SetUp() override { ASSERT_TRUE(world.problem().isEmpty()) << world.problem().toStdString(); }

    UiDriverClient &ui() { return world.driver(); }
    bool shows(const QString &selector, std::chrono::milliseconds deadline = std::chrono::seconds(20))
    {
        return ui().waitFor(selector, deadline);
    }
    // What the program shows and the end of its log, for a failed expectation.
    std::string screen();

    // From the sign-in screen to the verified code; screenshots 01 to 03.
    void registerAndVerify(const Account &account);
    // Through the three questions to the shell; screenshots 04 and 05.
    void onboard(const QString &name);

    JourneyWorld world;
};
