/*
 * Follows the overlay that fades over a widget on a theme change, from covering it to deleting
 * itself, at the end of the animation or early on a resize. The tests set the animation's time by
 * hand, so nothing waits.
 */
#include "ui/theme_fade.h"

#include <gtest/gtest.h>
#include <QCoreApplication>
#include <QPointer>
#include <QVariantAnimation>

namespace {

TEST(ThemeFade, CoversTheWidgetLetsClicksThroughAndRemovesItselfWhenDone)
{
    QWidget window;
    window.resize(400, 300);
    window.show();
    const QPointer<ThemeFade> fade = ThemeFade::over(&window);
    EXPECT_EQ(fade->geometry(), window.rect());
    EXPECT_TRUE(fade->isVisible());
    EXPECT_TRUE(fade->testAttribute(Qt::WA_TransparentForMouseEvents));
    EXPECT_EQ(fade->animation()->duration(), 200);
    EXPECT_DOUBLE_EQ(fade->opacity(), 1.0);

    fade->animation()->setCurrentTime(100);
    EXPECT_NEAR(fade->opacity(), 0.5, 0.01);
    fade->animation()->setCurrentTime(200);
    // No event loop runs here, so the deferred deletion has to be delivered by hand before the
    // QPointer can turn null.
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    EXPECT_TRUE(fade.isNull());
}

TEST(ThemeFade, ResizingEndsTheFade)
{
    QWidget window;
    window.resize(400, 300);
    window.show();
    const QPointer<ThemeFade> fade = ThemeFade::over(&window);
    window.resize(500, 300);
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    EXPECT_TRUE(fade.isNull());
}

} // namespace
