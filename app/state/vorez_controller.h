#pragma once

#include "change_notifier.h"
#include "json.h"

#include <QCoro/QCoroTask>

// The one application state object: every screen reads it and refreshes when it notifies.
// Its methods are grouped by concern; each group lives in its own vorez_controller_*.cpp.
class VorezController final : public ChangeNotifier
{
    Q_OBJECT
    Q_DISABLE_COPY_MOVE(VorezController)

public:
    static VorezController &instance();

    // ---- start-up and lifecycle ----

    // ---- vorez session ----

    // ---- schedule windows ----

    // ---- events and routes ----

    // ---- quick start and program selection ----

    // ---- progress and history ----

    // ---- XP wallet ----

    // ---- account ----
    QCoro::Task<void> handleAccountRemoved(bool byUser = false, bool eraseNotes = true);

    // ---- onboarding ----

    // ---- brain training ----

    // ---- gates, budget and rules ----

    // ---- essential apps and reel statistics ----
    QCoro::Task<void> refreshReelStats();

private:
    VorezController();

    // Steps one concern calls in another (each is defined with its own concern).
    void syncNative();                       // session push, not awaited by anyone
    QCoro::Task<void> validateAccountOnStartup();
    QCoro::Task<void> openNotes();           // never fails
    bool notesEnabled() const;
    QCoro::Task<void> applyServerUser(Json serverUser);
    QCoro::Task<void> refreshEssentialApps();
    void pushRulesToNative();
    void onRuleBlockingChanged();

    // ---- start-up and lifecycle: state ----

    // ---- vorez session: state ----

    // ---- progress, XP, account: state ----

    // ---- brain training: state ----

    // ---- gates, budget, rules, essentials: state ----
};
