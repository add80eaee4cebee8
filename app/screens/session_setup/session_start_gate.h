#pragma once

#include <functional>
#include <QCoro/QCoroTask>

class VorezController;

// The permission gate the phone form's session starts await before anything is blocked. Tests
// put a gate of their own in its place, such as one that fails.
namespace SessionStartGate {

using Gate = std::function<QCoro::Task<bool>(VorezController &)>;

// The gate in force: the one a test set, else ensureBlockingPermissions.
QCoro::Task<bool> ask(VorezController &controller);
// Empty puts the real gate back.
void setForTests(Gate gate);

} // namespace SessionStartGate
