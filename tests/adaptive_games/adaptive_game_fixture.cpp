/*
 * Puts a game page into a real window on top of the state object that BrainFixture starts, and
 * drives it the way a user would: input goes to widgets found by object name, and time passes only
 * when a test moves the clock. Clock moves and button clicks end in settle(), so what they changed
 * is on screen before the next check.
 */
#include "adaptive_game_fixture.h"

#include "games/views/game_kit/game_kit_widgets.h"
#include "shown_text.h"
#include "ui/app_colors.h"

#include <QCoreApplication>
#include <QTest>

GameParams AdaptiveGameFixture::params(std::optional<int> level) const
{
    return GameParams{.controller = &controller(), .level = level};
}

void AdaptiveGameFixture::SetUp()
{
    BrainFixture::SetUp();
    start();
    window = std::make_unique<QWidget>();
    window->resize(900, 900);
    navigator = new Navigator(window.get());
    navigator->resize(window->size());
    navigator->setHome(new QWidget);
    window->show();
}

void AdaptiveGameFixture::TearDown()
{
    // The window owns the navigator and its pages, so they go while the controller they use still
    // exists; navigator must not be used after this.
    window.reset();
    settle();
    AppColors::setDark(true);
    BrainFixture::TearDown();
}

void AdaptiveGameFixture::settle()
{
    QCoreApplication::processEvents();
    // processEvents() alone can leave objects passed to deleteLater() alive, as no event loop runs
    // around the test.
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
}

QString AdaptiveGameFixture::textOf(const QString &key) const
{
    return shownText(navigator, key);
}

void AdaptiveGameFixture::pressOn(const QString &key, std::optional<QPoint> at) const
{
    QWidget *widget = find(key);
    ASSERT_NE(widget, nullptr) << key.toStdString();
    QTest::mousePress(widget, Qt::LeftButton, {}, at.value_or(widget->rect().center()));
    // The press grabbed the mouse; let it go without a click, as a finger lifted elsewhere would.
    QTest::mouseRelease(widget, Qt::LeftButton, {}, QPoint(-10, -10));
}

void AdaptiveGameFixture::advance(qint64 ms)
{
    clock->advance(ms);
    settle();
}

bool AdaptiveGameFixture::sheetShown() const
{
    return find(QStringLiteral("game_result_sheet")) != nullptr;
}

void AdaptiveGameFixture::press(const QString &key) const
{
    auto *button = find<QAbstractButton>(key);
    ASSERT_NE(button, nullptr) << key.toStdString();
    button->click();
    settle();
}
