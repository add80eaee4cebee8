#pragma once

#include "desktop/sidebar_values.h"

#include <optional>
#include <QString>

class VorezController;

// What the root view, the shell and the sidebar read of the application state.
namespace ShellReads {

bool hasUser(const VorezController &controller);
std::optional<QString> userId(const VorezController &controller);
// Time left of the session when it is effectively active; none otherwise.
std::optional<qint64> sessionRemainingMs(const VorezController &controller);
// The wallet's balance once known, else the profile's total less what was spent; 0 without a user.
qint64 desktopXp(const VorezController &controller);
SidebarValues sidebarValues(const VorezController &controller, int selectedIndex);

} // namespace ShellReads
