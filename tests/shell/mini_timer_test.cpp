/*
 * Runs the app in mini mode and checks the timer's two forms, its size requests, dragging, and the
 * return to the full window. A request for a size reaches uiHost as a recorded setMiniMode call on
 * a later turn of the event loop, and the test then resizes the window itself, as the host would.
 * The timer therefore has two separate states: whether it has collapsed, and which form the width
 * it was given allows. A session must run before mini mode is entered, and the timer exists only
 * while the mode lasts.
 */
#include "await.h"
#include "clock_timer.h"
#include "desktop/desktop_window.h"
#include "desktop/elided_line.h"
#include "desktop/mini_timer/desktop_mini_host.h"
#include "desktop/mini_timer/mini_timer_pill.h"
#include "desktop/mini_timer/mini_timer_view.h"
#include "navigation/navigator.h"
#include "navigation/route.h"
#include "screens/stellwick_app.h"
#include "services/notes/notes_service.h"
#include "shell_fixture.h"
#include "state/vorez_controller.h"
#include "ui/tabular_label.h"
#include "widgets/desk/desk_text.h"

#include <QApplication>
#include <QEnterEvent>
#include <QLineEdit>
#include <QMouseEvent>
#include <QScrollArea>
#include <QScrollBar>
#include <QTest>
#include <QVBoxLayout>

using namespace Qt::StringLiterals;

namespace {

// The whole root view in its own window during a session, resized by the test as the host
// resizes the real window.
class MiniTimerTest : public ShellFixture
{
protected:
    void SetUp() override
    {
        ShellFixture::SetUp();
        startSignedIn();
        // The park field is disabled until the notes are ready, and a disabled field takes no
        // typed keys, so no test may start before that.
        ASSERT_TRUE(waitUntil([] { return controller().notes().status() == NotesStatus::ready; }));
    }
    void TearDown() override
    {
        // The app was built on the controller and talks to the fixture's host, so it has to go
        // before the fixture takes its own parts down.
        app.reset();
        ShellFixture::TearDown();
    }

    static void start(int minutes)
    {
        awaitOrFail(controller().startSession(
            VorezActivityType::deepWork, {}, minutes, VorezMode::normal, std::nullopt, true, false));
    }
    void showApp()
    {
        app = std::make_unique<StellwickApp>(controller());
        app->resize(1200, 760);
        app->show();
        app->activateWindow();
        ASSERT_TRUE(QTest::qWaitForWindowActive(app.get()));
    }
    // Mini mode through the session page's button, then the window at the size the host gives.
    void enterMini()
    {
        QWidget *button = app->findChild<QWidget *>(u"session_mini_timer"_s);
        ASSERT_NE(button, nullptr);
        QTest::mouseClick(button, Qt::LeftButton);
        ASSERT_NE(timer(), nullptr);
        // The call arrives on a later turn. Waiting for it here lets the tests count this first
        // call as number one, before the resize and whatever they do next.
        ASSERT_TRUE(waitUntil([&] { return !uiHost->callsOf(u"setMiniMode"_s).isEmpty(); }));
        app->resize(380, 88);
        // The host has moved the window into the corner, away from the pointer that pressed.
        sendLeave(timer());
    }
    void leaveMini()
    {
        QTest::mouseDClick(timer(), Qt::LeftButton);
        ASSERT_TRUE(waitUntil([&] { return !DesktopWindow::instance().miniMode(); }));
        app->resize(1200, 760);
        // Processing events does not by itself carry out deleteLater here, so the posted deletions
        // are sent by hand. After this the old timer is really gone and timer() can be compared
        // with null.
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    }

    DesktopMiniHost *host() const { return app->miniTimerHost(); }
    // Null outside mini mode. The helpers below follow this pointer without a check, so they may
    // be called only while the timer exists.
    MiniTimerView *timer() const { return host()->timer(); }
    MiniTimerPill *pill() const { return timer()->findChild<MiniTimerPill *>(); }
    QString remaining() const { return timer()->findChild<TabularLabel *>(u"mini_timer_remaining"_s)->text(); }
    QString detail() const { return timer()->findChild<ElidedLine *>(u"mini_timer_detail"_s)->text(); }
    // The host calls of mini mode as "enabled width x height".
    QStringList miniCalls() const
    {
        QStringList calls;
        // A missing size is written as -1 and a missing flag as false, so an incomplete call shows
        // up in the compared text instead of passing for a good one. A full-size request reads
        // "true 380x88".
        for (const MethodCall &call : uiHost->callsOf(u"setMiniMode"_s))
            calls.append(u"%1 %2x%3"_s.arg(call.arguments[u"enabled"].asBool().value_or(false) ? u"true"_s : u"false"_s)
                             .arg(call.arguments[u"width"].asDouble().value_or(-1))
                             .arg(call.arguments[u"height"].asDouble().value_or(-1)));
        return calls;
    }
    // The calls once there are `count` of them: the host receives them on a later turn.
    QStringList miniCallsOnce(int count) const
    {
        // A timeout is recorded as a failure, but the calls made so far are still returned. The
        // list may hold more than count calls, which is why callers look at the last one or
        // compare the whole list.
        EXPECT_TRUE(waitUntil([&] { return miniCalls().size() >= count; })) << count;
        return miniCalls();
    }
    static void sendEnter(QWidget *widget)
    {
        QEnterEvent enter(QPointF(5, 5), QPointF(5, 5), QPointF(5, 5));
        QCoreApplication::sendEvent(widget, &enter);
    }
    static void sendLeave(QWidget *widget)
    {
        QEvent leave(QEvent::Leave);
        QCoreApplication::sendEvent(widget, &leave);
    }

    std::unique_ptr<StellwickApp> app;
};

TEST_F(MiniTimerTest, CollapsesAfterTheWaitAndGrowsBackUnderThePointer)
{
    start(25);
    showApp();
    enterMini();
    EXPECT_EQ(miniCalls(), QStringList{u"true 380x88"_s}) << "the new timer asks for no size of its own";
    EXPECT_FALSE(timer()->showsPill());
    EXPECT_TRUE(timer()->collapseTimer().isActive());
    saveScreenshot(*app, u"mini-timer-full"_s);

    // Collapsing by hand skips the wait. The collapsed flag turns at once and the smaller size is
    // requested, but the pill appears only when the window really becomes 124 wide, so the full
    // form is never squeezed into a size it has not been given.
    timer()->collapse();
    EXPECT_TRUE(timer()->isCollapsed());
    EXPECT_EQ(miniCallsOnce(2).last(), u"true 124x44"_s);
    EXPECT_FALSE(timer()->showsPill()) << "the form waits for the host's resize";
    app->resize(124, 44);
    EXPECT_TRUE(timer()->showsPill());
    EXPECT_EQ(pill()->accessibleName(), u"25:00 left. Point at it to see more."_s);
    saveScreenshot(*app, u"mini-timer-pill"_s);
    timer()->collapse();
    // Calls arrive late, so a wrong second request would still be on its way. Events are processed
    // first to let it show up in the count.
    QCoreApplication::processEvents();
    EXPECT_EQ(miniCalls().size(), 2) << "a collapsed timer does not collapse again";

    sendEnter(timer());
    EXPECT_FALSE(timer()->isCollapsed());
    EXPECT_FALSE(timer()->collapseTimer().isActive()) << "no wait while the pointer stays";
    EXPECT_EQ(miniCallsOnce(3).last(), u"true 380x88"_s);
    app->resize(380, 88);
    EXPECT_FALSE(timer()->showsPill());
    // With the pointer inside, a minute of clock time must bring no new call: the count stays at
    // three, for entering, collapsing and growing back.
    clock->advance(60'000);
    QCoreApplication::processEvents();
    EXPECT_EQ(miniCalls().size(), 3);

    sendLeave(timer());
    EXPECT_TRUE(timer()->collapseTimer().isActive()) << "leaving arms the wait again";
    // Both sides of the limit are checked: one millisecond short of collapseAfterMs nothing is
    // asked for, and the last millisecond brings the fourth call.
    clock->advance(MiniTimerView::collapseAfterMs - 1);
    QCoreApplication::processEvents();
    EXPECT_EQ(miniCalls().size(), 3);
    clock->advance(1);
    EXPECT_EQ(miniCallsOnce(4).last(), u"true 124x44"_s);
}

TEST_F(MiniTimerTest, ADragFromAnywhereOnTheTimerMovesTheWindowOnce)
{
    start(25);
    showApp();
    enterMini();
    // The press lands on a child of the timer, not on the timer itself, so this also proves that
    // the children do not swallow the drag.
    QWidget *detailLine = timer()->findChild<QWidget *>(u"mini_timer_detail"_s);
    const QPoint from = detailLine->rect().center();
    QTest::mousePress(detailLine, Qt::LeftButton, {}, from);
    // The moves end 12, 24 and 36 px from the press with the left button held. Any of them might
    // ask for a drag, yet the whole gesture may produce one startDrag call.
    for (int step = 1; step <= 3; ++step) {
        const QPointF to = from + QPointF(12.0 * step, 0);
        QMouseEvent move(QEvent::MouseMove, to, detailLine->mapToGlobal(to), Qt::NoButton, Qt::LeftButton, {});
        QCoreApplication::sendEvent(detailLine, &move);
    }
    QTest::mouseRelease(detailLine, Qt::LeftButton, {}, from + QPoint(36, 0));
    EXPECT_TRUE(waitUntil([&] { return uiHost->callsOf(u"startDrag"_s).size() == 1; }));
    // The wait above ends at the first call. Another turn of events gives a second one the chance
    // to arrive before the count is taken again.
    QCoreApplication::processEvents();
    EXPECT_EQ(uiHost->callsOf(u"startDrag"_s).size(), 1);
    EXPECT_TRUE(DesktopWindow::instance().miniMode());
}

TEST_F(MiniTimerTest, ItsButtonsOpenTheWindowAndParkAThoughtOnlyOnceItIsBack)
{
    start(25);
    showApp();
    for (const auto &[button, parks] : {std::pair{u"mini_timer_open"_s, false}, {u"mini_timer_park"_s, true}}) {
        enterMini();
        // Stays empty if no park command comes; otherwise it holds the mode at the moment of the
        // command. False is the wanted value for the park button: the window was already back when
        // the command was sent.
        std::optional<bool> miniWhenParked;
        // Serves as the connection's context. It is declared after miniWhenParked and so destroyed
        // before it, which cuts the connection before the captured variable goes and keeps one
        // round's lambda out of the next.
        QObject receiver;
        QObject::connect(&DesktopWindow::instance(), &DesktopWindow::trayCommand, &receiver, [&](TrayCommand command) {
            if (command == TrayCommand::parkThought)
                miniWhenParked = DesktopWindow::instance().miniMode();
        });
        QTest::mouseClick(timer()->findChild<QWidget *>(button), Qt::LeftButton);
        EXPECT_TRUE(waitUntil([] { return !DesktopWindow::instance().miniMode(); })) << button.toStdString();
        QCoreApplication::processEvents();
        EXPECT_EQ(miniWhenParked, parks ? std::optional(false) : std::nullopt) << button.toStdString();
        EXPECT_EQ(miniCalls().last(), u"false 380x88"_s);
        app->resize(1200, 760);
    }
}

TEST_F(MiniTimerTest, TheFormFollowsTheOfferedWidth)
{
    start(25);
    showApp();
    enterMini();
    // The limit lies between 219 and 220 px. The height stays at 60 throughout, so the width alone
    // decides, and the order of the cases crosses the limit in both directions.
    for (const auto &[width, pillShown] : {std::pair{219, true}, {220, false}, {124, true}, {380, false}}) {
        app->resize(width, 60);
        EXPECT_EQ(timer()->showsPill(), pillShown) << width;
        EXPECT_EQ(pill()->isVisible(), pillShown) << width;
        EXPECT_EQ(timer()->findChild<QWidget *>(u"mini_timer_full"_s)->isVisible(), !pillShown) << width;
    }
}

TEST_F(MiniTimerTest, ShowsHoursInBothFormsAndTheEndOfTheSession)
{
    start(90);
    showApp();
    enterMini();
    const VorezSession session = *controller().activeSession();
    EXPECT_EQ(remaining(), u"1:30:00"_s);
    EXPECT_EQ(pill()->remaining(), u"1:30:00"_s);
    EXPECT_EQ(detail(), u"Deep work · ends "_s + deskClock(session.expiresAt));

    clock->advance(60'000);
    controller().tickSessionForTests();
    EXPECT_EQ(remaining(), u"1:29:00"_s);
    EXPECT_EQ(pill()->accessibleName(), u"1:29:00 left. Point at it to see more."_s);

    // The shell leaves mini mode once no session runs; until the host has answered the timer
    // shows the end.
    uiHost->holdReplies = true;
    // One minute has already gone, so 89 more reach the end of the 90 exactly. Since the host's
    // reply is held, mini mode and the timer outlast the session.
    clock->advance(89 * 60'000);
    controller().tickSessionForTests();
    ASSERT_FALSE(controller().activeSession().has_value());
    ASSERT_NE(timer(), nullptr);
    EXPECT_EQ(remaining(), u"00:00"_s);
    EXPECT_EQ(pill()->remaining(), u"00:00"_s);
    EXPECT_EQ(detail(), u"Vorez"_s);
    EXPECT_TRUE(waitUntil([&] { return miniCalls().contains(u"false 380x88"_s); }));
    uiHost->holdReplies = false;
    uiHost->answerHeld();
    EXPECT_TRUE(waitUntil([&] { return !DesktopWindow::instance().miniMode(); }));
    EXPECT_EQ(timer(), nullptr);
}

TEST_F(MiniTimerTest, TheInterfaceKeepsItsDialogTextScrollAndFocus)
{
    start(25);
    showApp();
    auto *field = app->findChild<QLineEdit *>(u"session_park_field"_s);
    ASSERT_NE(field, nullptr);
    field->setFocus();
    QTest::keyClicks(field, u"call the bank"_s);

    auto *scroll = new QScrollArea;
    auto *tall = new QWidget;
    tall->setFixedSize(300, 3000);
    scroll->setWidget(tall);
    scroll->setFixedSize(320, 300);
    app->navigator()->pushRoute(RouteKind::dialog, scroll);
    // The dialog has to be laid out before it is scrolled, because a scroll bar cuts a value to
    // the range it has at that moment.
    QCoreApplication::processEvents();
    scroll->verticalScrollBar()->setValue(700);
    const int routes = int(app->navigator()->routes().size());
    field->setFocus();
    QWidget *focused = QApplication::focusWidget();
    ASSERT_NE(focused, nullptr);
    QWidget *content = host()->content();

    // As the tray's command does, so the keyboard stays in the park field.
    DesktopWindow::instance().setMini(true);
    app->resize(380, 88);
    ASSERT_NE(timer(), nullptr);
    EXPECT_FALSE(content->isVisible()) << "nothing of the interface takes the pointer";
    EXPECT_NE(QApplication::focusWidget(), focused) << "nor the keys";
    QWidget *underPointer = host()->childAt(20, 20);
    EXPECT_TRUE(underPointer == timer() || timer()->isAncestorOf(underPointer));
    EXPECT_EQ(content->geometry(), QRect(0, 0, 1200, 760)) << "pages keep the full window's layout";
    timer()->collapse();
    app->resize(124, 44);
    EXPECT_EQ(content->geometry(), QRect(0, 0, 1200, 760));

    leaveMini();
    EXPECT_EQ(timer(), nullptr);
    EXPECT_TRUE(content->isVisible());
    EXPECT_EQ(content->geometry(), QRect(0, 0, 1200, 760));
    EXPECT_EQ(app->findChild<QLineEdit *>(u"session_park_field"_s), field);
    EXPECT_EQ(field->text(), u"call the bank"_s);
    EXPECT_EQ(QApplication::focusWidget(), focused);
    EXPECT_EQ(int(app->navigator()->routes().size()), routes);
    EXPECT_TRUE(scroll->isVisible());
    EXPECT_EQ(scroll->verticalScrollBar()->value(), 700);
    // Entering, collapsing and leaving make one call each. The last one carries the full timer's
    // size although the timer was a pill when it was double-clicked.
    EXPECT_EQ(miniCallsOnce(3), (QStringList{u"true 380x88"_s, u"true 124x44"_s, u"false 380x88"_s}));
}

TEST_F(MiniTimerTest, BeforeAnyFullWindowTheInterfaceTakesTheAssumedSize)
{
    start(25);
    auto *content = new QWidget;
    // Mini mode is on before the host widget is built, so that widget has never seen a full window
    // and must fall back on assumedFullSize for the content.
    awaitOrFail(DesktopWindow::instance().setMini(true));
    DesktopMiniHost early(controller(), content);
    early.resize(380, 88);
    early.show();
    EXPECT_EQ(content->geometry(), QRect(QPoint(0, 0), DesktopMiniHost::assumedFullSize));
    ASSERT_NE(early.timer(), nullptr);
    EXPECT_TRUE(early.timer()->collapseTimer().isActive()) << "the wait starts with the timer";
    EXPECT_EQ(early.timer()->geometry(), QRect(0, 0, 380, 88));

    awaitOrFail(DesktopWindow::instance().setMini(false));
    // This resize happens outside mini mode, so it becomes the remembered full size and replaces
    // the assumed one from then on.
    early.resize(1000, 700);
    awaitOrFail(DesktopWindow::instance().setMini(true));
    early.resize(380, 88);
    EXPECT_EQ(content->geometry(), QRect(0, 0, 1000, 700));
}

} // namespace
