#pragma once

#include "controller_fixture.h"
#include "models/cognitive_game_result.h"
#include "scripted_blocking_service.h"

#include <memory>

// The state object as the brain-training, gate, rule and essential-app tests need it.
class BrainFixture : public ControllerFixture
{
protected:
    void TearDown() override;

    // Starts the controller and lets its background start finish; notifications count from then.
    void start();
    // Signs in at the back end and stores that account's profile, as a signed-in device has it.
    void prepareSignedIn();
    // The same, then start.
    void startSignedIn();
    // The controller in the phone form, its blocking service scripted by the test.
    void useScriptedPhone();
    // Counts the controller's notifications from now on.
    void watch();

    static CognitiveGameResult resultOf(CognitiveGameType game, int xp, int score = 1000, double accuracy = 1.0);
    // The bodies of the brain-training log posts the back end received.
    QList<Json> brainLogs() const;
    int requestCount(const QString &path) const;
    // Entries of the offline queue for that endpoint.
    int queued(const QString &endpoint) const;

    int notifications = 0;
    std::unique_ptr<ScriptedBlockingService> phone;
};
