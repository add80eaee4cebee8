#pragma once

#include "platform/desktop/desktop_budget_status.h"
#include "platform/desktop/gate_decision.h"

#include <QString>
#include <variant>

// A program stopped by its gate.
struct DesktopGatePrompt
{
    QString package; // lower-case program id
    QString name;
    GateDecision decision;

    bool operator==(const DesktopGatePrompt &) const = default;
};

// A program stopped by the used-up daily budget.
struct DesktopBudgetPrompt
{
    QString package;
    QString name;
    DesktopBudgetStatus status;
    bool strict = false;

    bool operator==(const DesktopBudgetPrompt &) const = default;
};

// The one prompt the overlay shows over the app's window.
using DesktopPrompt = std::variant<DesktopGatePrompt, DesktopBudgetPrompt>;

const QString &promptPackage(const DesktopPrompt &prompt);
// "gate:" + package + ":" + decision key, or "budget:" + package: a new key starts a fresh view.
QString promptKey(const DesktopPrompt &prompt);
