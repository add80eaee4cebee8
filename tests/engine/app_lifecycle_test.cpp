/*
 * Checks that the shared AppLifecycle instance turns the visibility of a watched window into
 * states, and that setting the same state twice emits nothing. The instance outlives each test, so
 * both tests first set a state of their own, and the first stops watching its window before that
 * is destroyed.
 */
#include "app_lifecycle.h"

#include <gtest/gtest.h>
#include <QWidget>

namespace {

TEST(AppLifecycleTest, HiddenAndMinimisedWindowPausesAndShowingResumes)
{
    auto &lifecycle = AppLifecycle::instance();
    std::vector<AppLifecycleState> seen;
    // Declared after seen and so destroyed before it, which ends the connection while the captured
    // vector still exists.
    QObject context;
    QObject::connect(
        &lifecycle, &AppLifecycle::stateChanged, &context, [&](AppLifecycleState s) { seen.push_back(s); });

    QWidget window;
    window.show();
    lifecycle.watchWindow(&window);
    lifecycle.setState(AppLifecycleState::resumed);
    seen.clear();

    window.hide();
    EXPECT_EQ(seen, (std::vector{AppLifecycleState::hidden, AppLifecycleState::paused}));
    EXPECT_EQ(lifecycle.state(), AppLifecycleState::paused);

    seen.clear();
    window.show();
    ASSERT_FALSE(seen.empty());
    EXPECT_NE(lifecycle.state(), AppLifecycleState::paused);

    seen.clear();
    window.showMinimized();
    EXPECT_EQ(lifecycle.state(), AppLifecycleState::paused);
    lifecycle.watchWindow(nullptr);
}

TEST(AppLifecycleTest, TestHookEmitsOnlyOnChange)
{
    auto &lifecycle = AppLifecycle::instance();
    lifecycle.setState(AppLifecycleState::inactive);
    int count = 0;
    QObject context;
    QObject::connect(&lifecycle, &AppLifecycle::stateChanged, &context, [&] { ++count; });
    lifecycle.setState(AppLifecycleState::inactive);
    lifecycle.setState(AppLifecycleState::resumed);
    EXPECT_EQ(count, 1);
}

} // namespace
