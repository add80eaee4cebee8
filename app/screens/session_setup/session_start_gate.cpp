/*
 * Decides whether a session may start by asking the gate a test has set or, without one, the real
 * permission request.
 */
#include "screens/session_setup/session_start_gate.h"

#include "widgets/blocking_permissions.h"

namespace {

SessionStartGate::Gate &testGate()
{
    static SessionStartGate::Gate gate;
    return gate;
}

} // namespace

namespace SessionStartGate {

QCoro::Task<bool> ask(VorezController &controller)
{
    // An empty std::function tests as false.
    if (testGate())
        return testGate()(controller);
    return ensureBlockingPermissions(controller);
}

void setForTests(Gate gate)
{
    testGate() = std::move(gate);
}

} // namespace SessionStartGate
