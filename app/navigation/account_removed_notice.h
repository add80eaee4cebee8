#pragma once

#include <optional>

// What the root view does once an account is gone: every route above the first is closed and a
// message says why. The first page itself follows the state object to the sign-in screen.
namespace AccountRemovedNotice {

// byUser: the user deleted the account (else the back end reported it gone); none does nothing.
void show(std::optional<bool> byUser);

} // namespace AccountRemovedNotice
