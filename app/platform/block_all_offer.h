#pragma once

// Whether the platform offers block-all sessions, in which every app but the essential ones and
// an allow-list is blocked. That needs a native blocking service able to do it; neither form of
// this build has one, so they never offer them. Block-all sessions can still come from phone-only
// schedules.
namespace BlockAllOffer {

bool offered();
// Test hook: what offered() answers from now on.
void setForTests(bool offered);

} // namespace BlockAllOffer
