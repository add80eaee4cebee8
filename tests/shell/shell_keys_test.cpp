/*
 * Checks the shell's keyboard shortcuts at three levels: the plain table from key to action, real
 * key events sent to the focused widget, and the tray command and park request that lead to
 * related actions. ShellKeysTest activates the window first, because key presses are addressed
 * through the application's focus. Where the shell must leave a key alone, a PressCounter on the
 * focused widget shows that the press still arrived there. Tests compare the selected tab, the
 * route stack and the focused widget before and after a press.
 */
#include "await.h"
#include "desktop/desktop_window.h"
#include "navigation/navigator.h"
#include "platform/desktop/desktop_blocking_channel.h"
#include "screens/main_shell.h"
#include "screens/notes/quick_note_sheet.h"
#include "screens/shell_keys.h"
#include "services/intercepted_app_event.h"
#include "shell_fixture.h"
#include "state/vorez_controller.h"

#include <QAbstractButton>
#include <QApplication>
#include <QKeyEvent>
#include <QPointer>
#include <QTest>

using namespace Qt::StringLiterals;

namespace {

// Calls the lookup directly, with no window. Digits 1 to 4 give tab indexes 0 to 3, so 5 and 0
// fall outside and give nothing. Ctrl is required, the keypad flag makes no difference beside it,
// and adding Shift, Alt or Meta cancels the shortcut.
TEST(ShellShortcutTable, CtrlAloneWithDigitsNAndEnter)
{
    using Action = ShellShortcut::Action;
    const Qt::KeyboardModifiers ctrl = Qt::ControlModifier;
    // Qt marks keys of the numeric keypad with a modifier of their own, so Ctrl with keypad 1 does
    // not equal plain Ctrl. An exact comparison with ControlModifier would lose these keys. The
    // keypad's Enter also has another key code than Return.
    const Qt::KeyboardModifiers keypad = Qt::ControlModifier | Qt::KeypadModifier;
    const struct
    {
        int key;
        Qt::KeyboardModifiers modifiers;
        std::optional<ShellShortcut> shortcut;
    } cases[] = {
        {Qt::Key_1, ctrl, ShellShortcut{Action::selectTab, 0}},
        {Qt::Key_2, ctrl, ShellShortcut{Action::selectTab, 1}},
        {Qt::Key_3, ctrl, ShellShortcut{Action::selectTab, 2}},
        {Qt::Key_4, ctrl, ShellShortcut{Action::selectTab, 3}},
        {Qt::Key_1, keypad, ShellShortcut{Action::selectTab, 0}},
        {Qt::Key_4, keypad, ShellShortcut{Action::selectTab, 3}},
        {Qt::Key_N, ctrl, ShellShortcut{Action::parkThought}},
        {Qt::Key_Return, ctrl, ShellShortcut{Action::start}},
        {Qt::Key_Enter, keypad, ShellShortcut{Action::start}},
        {Qt::Key_5, ctrl, std::nullopt},
        {Qt::Key_0, ctrl, std::nullopt},
        {Qt::Key_1, Qt::NoModifier, std::nullopt},
        {Qt::Key_1, Qt::KeypadModifier, std::nullopt},
        {Qt::Key_1, ctrl | Qt::ShiftModifier, std::nullopt},
        {Qt::Key_1, ctrl | Qt::AltModifier, std::nullopt},
        {Qt::Key_1, ctrl | Qt::MetaModifier, std::nullopt},
        {Qt::Key_N, ctrl | Qt::ShiftModifier, std::nullopt},
        {Qt::Key_Return, Qt::NoModifier, std::nullopt},
    };
    for (const auto &c : cases)
        EXPECT_EQ(shellShortcutFor(c.key, c.modifiers), c.shortcut) << c.key << " " << c.modifiers.toInt();
}

// Counts the presses of one key that reach a widget.
class PressCounter final : public QObject
{
public:
    // The counter becomes a child of the widget it watches and is deleted with it, so tests create
    // it with new and never delete it.
    PressCounter(QWidget *widget, int key)
        : QObject(widget)
        , m_key(key)
    {
        widget->installEventFilter(this);
    }
    int count = 0;

protected:
    bool eventFilter(QObject *, QEvent *event) override
    {
        // Only presses count; the release that a key click also sends is passed over.
        if (event->type() == QEvent::KeyPress && static_cast<QKeyEvent *>(event)->key() == m_key)
            ++count;
        // Lets the event go on to the widget, so counting does not change what the press does.
        return false;
    }

private:
    int m_key;
};

class ShellKeysTest : public ShellFixture
{
protected:
    // Without an active window Qt reports no focus widget, and keyReceiver() would have nothing to
    // return. The wait uses EXPECT because the fatal ASSERT form cannot be used in a function that
    // returns a value.
    MainShell *showShell()
    {
        MainShell *shell = ShellFixture::showShell();
        navigator->activateWindow();
        EXPECT_TRUE(QTest::qWaitForWindowActive(navigator.get()));
        drain();
        return shell;
    }
    // As a keyboard delivers it: to the focused widget, or to the window when none has focus.
    static QWidget *keyReceiver()
    {
        QWidget *focus = QApplication::focusWidget();
        return focus ? focus : QApplication::activeWindow();
    }
    // Ctrl is the default modifier, so a call with only a key stands for the shortcut. The
    // settling afterwards lets a dialog open or the focus move before the caller checks.
    static void press(int key, Qt::KeyboardModifiers modifiers = Qt::ControlModifier)
    {
        QTest::keyClick(keyReceiver(), Qt::Key(key), modifiers);
        settle();
    }
    // The dialog can be the route's content itself or lie somewhere inside it. findChild() does
    // not test the object it is called on, hence the two cases. The result is null when no start
    // dialog is on top.
    QWidget *startDialog() const
    {
        const Route *top = navigator->topRoute();
        return top->content()->objectName() == u"desktop_start_dialog"
            ? top->content()
            : top->content()->findChild<QWidget *>(u"desktop_start_dialog"_s);
    }
    // Searches the whole navigator, so the field is found whichever route or tab is in front; null
    // if there is none.
    QWidget *parkField() const { return navigator->findChild<QWidget *>(u"session_park_field"_s); }
    void startSession()
    {
        awaitOrFail(controller().startSession(VorezActivityType::deepWork, {u"slack"_s}, 25, VorezMode::normal));
        drain();
    }
    // Some focusable view on the given page.
    static QWidget *focusableOn(QWidget *page)
    {
        // Widgets on a tab that is not shown are not visible, so the page's tab has to be selected
        // first. Widgets that take focus only by a click are skipped, as the TabFocus bit is not
        // set for them. Null if nothing fits.
        for (QWidget *widget : page->findChildren<QWidget *>()) {
            if (widget->isVisible() && widget->isEnabled() && (widget->focusPolicy() & Qt::TabFocus))
                return widget;
        }
        return nullptr;
    }
};

TEST_F(ShellKeysTest, CtrlDigitsAndKeypadDigitsSwitchTabs)
{
    startSignedIn();
    MainShell *shell = showShell();
    // Each row after the first names another tab than the row before it, so a press that does
    // nothing fails its own row instead of passing by luck.
    const struct
    {
        int key;
        Qt::KeyboardModifiers modifiers;
        int tab;
    } cases[] = {
        {Qt::Key_3, Qt::ControlModifier, MainShell::vorez},
        {Qt::Key_2, Qt::ControlModifier, MainShell::schedule},
        {Qt::Key_4, Qt::ControlModifier, MainShell::notes},
        {Qt::Key_1, Qt::ControlModifier, MainShell::home},
        {Qt::Key_4, Qt::ControlModifier | Qt::KeypadModifier, MainShell::notes},
        {Qt::Key_2, Qt::ControlModifier | Qt::KeypadModifier, MainShell::schedule},
        {Qt::Key_3, Qt::ControlModifier | Qt::KeypadModifier, MainShell::vorez},
        {Qt::Key_1, Qt::ControlModifier | Qt::KeypadModifier, MainShell::home},
    };
    for (const auto &c : cases) {
        press(c.key, c.modifiers);
        EXPECT_EQ(shell->tab(), c.tab) << c.key << " " << c.modifiers.toInt();
    }
}

TEST_F(ShellKeysTest, ShortcutsDoNothingWithOtherModifiersOrAnythingAboveTheShell)
{
    startSignedIn();
    MainShell *shell = showShell();
    // The tab stays on schedule for the whole test while Ctrl+1 is tried under one condition after
    // another. An accepted press would move it to home and be noticed.
    shell->selectTab(MainShell::schedule);
    press(Qt::Key_1, Qt::ControlModifier | Qt::ShiftModifier);
    EXPECT_EQ(shell->tab(), MainShell::schedule);
    // Built by hand because the last argument marks the event as an auto-repeat, which a simulated
    // key click does not do. A key held down must not keep triggering the shortcut.
    QKeyEvent repeat(QEvent::KeyPress, Qt::Key_1, Qt::ControlModifier, QString(), true);
    QApplication::sendEvent(keyReceiver(), &repeat);
    EXPECT_EQ(shell->tab(), MainShell::schedule) << "a repeat";

    // An empty widget is enough: the shortcut has to stop because a route lies above the shell,
    // not because the dialog consumes the key.
    Route *dialog = navigator->pushRoute(RouteKind::dialog, new QWidget);
    settle();
    press(Qt::Key_1);
    EXPECT_EQ(shell->tab(), MainShell::schedule) << "under a dialog";
    navigator->removeRoute(dialog);
    settle();

    awaitOrFail(DesktopWindow::instance().setMini(true));
    press(Qt::Key_1);
    EXPECT_EQ(shell->tab(), MainShell::schedule) << "in mini mode";
    awaitOrFail(DesktopWindow::instance().setMini(false));

    // A gate prompt over the window.
    awaitOrFail(controller().saveGatedApp({.packageName = u"slack"_s, .appName = u"Slack"_s}));
    // Bringing a window of the gated program to the foreground raises the prompt. The prompt is
    // read from the blocking channel and not from the route stack, so it is a separate condition
    // for the shortcuts.
    host->sendForeground(windowOf(u"slack"_s, 7, 70));
    ASSERT_TRUE(DesktopBlockingChannel::instance().prompt());
    press(Qt::Key_1);
    EXPECT_EQ(shell->tab(), MainShell::schedule) << "under a prompt";
    DesktopBlockingChannel::instance().gateGoBack();
    ASSERT_FALSE(DesktopBlockingChannel::instance().prompt());

    // The control for all the refusals above: with nothing over the shell the same press works, so
    // they were not caused by a key that never arrived.
    press(Qt::Key_1);
    EXPECT_EQ(shell->tab(), MainShell::home);
}

TEST_F(ShellKeysTest, CtrlEnterOpensTheStartDialogOnlyOnHomeWithoutASession)
{
    startSignedIn();
    MainShell *shell = showShell();
    // Toggling would unblock a program that is already blocked, so it is done only when the count
    // is zero. Either way at least one program is blocked when the start dialog is asked for.
    if (controller().blockedAppsCount() == 0) {
        ASSERT_TRUE(awaitOrFail(controller().toggleAppBlocked(u"slack"_s)));
    }

    // Elsewhere the keys reach the focused view.
    shell->selectTab(MainShell::schedule);
    QWidget *field = focusableOn(shell->page(MainShell::schedule));
    ASSERT_NE(field, nullptr);
    field->setFocus();
    auto *counter = new PressCounter(field, Qt::Key_Return);
    // On the schedule tab the shell has no use for Ctrl+Enter, so the field receives the press
    // once and no route is added.
    press(Qt::Key_Return);
    EXPECT_EQ(counter->count, 1);
    EXPECT_EQ(navigator->routes().size(), 1);

    shell->selectTab(MainShell::home);
    press(Qt::Key_Return);
    ASSERT_NE(startDialog(), nullptr);
    EXPECT_EQ(navigator->routes().size(), 2) << "one press opens one dialog";
    // Closes the first dialog completely, so the one found after the keypad's Enter must be new.
    navigator->pop();
    settle();
    drain();
    press(Qt::Key_Enter, Qt::ControlModifier | Qt::KeypadModifier);
    EXPECT_NE(startDialog(), nullptr);
    navigator->pop();
    settle();
    drain();

    startSession();
    parkField()->setFocus();
    auto *parkCounter = new PressCounter(parkField(), Qt::Key_Return);
    // Remembers the current depth instead of assuming a number, since only a route added by the
    // press matters here.
    const qsizetype routes = navigator->routes().size();
    press(Qt::Key_Return);
    EXPECT_EQ(parkCounter->count, 1) << "during a session the press reaches the field";
    EXPECT_EQ(navigator->routes().size(), routes);
}

TEST_F(ShellKeysTest, CtrlNInASessionFocusesTheParkField)
{
    startSignedIn();
    MainShell *shell = showShell();
    shell->selectTab(MainShell::notes);
    press(Qt::Key_N);
    EXPECT_EQ(shell->tab(), MainShell::notes) << "no session: the tab stays";
    auto *sheet = qobject_cast<QuickNoteSheet *>(navigator->topRoute()->content());
    ASSERT_TRUE(sheet) << "no session: the quick note takes the thought";
    navigator->maybePop();
    settle();
    EXPECT_EQ(navigator->topRoute()->content(), shell) << "an empty quick note closes at once";

    startSession();
    // Pressed while the notes tab is still selected, so the shell has to switch to home as well as
    // move the focus.
    press(Qt::Key_N);
    EXPECT_EQ(shell->tab(), MainShell::home);
    EXPECT_EQ(QApplication::focusWidget(), parkField());
}

TEST_F(ShellKeysTest, TrayCommandsShowTheMiniTimerOnlyInASessionAndParkAfterLeavingIt)
{
    startSignedIn();
    MainShell *shell = showShell();
    DesktopWindow::instance().start();
    // Plays the host's side: a tray click arrives as a method call whose arguments carry the name
    // of the command.
    uiHost->send(u"onTrayCommand"_s, EncodableMap{{u"command"_s, u"mini"_s}});
    settle();
    EXPECT_TRUE(uiHost->callsOf(u"setMiniMode"_s).isEmpty()) << "no session";
    EXPECT_FALSE(DesktopWindow::instance().miniMode());

    startSession();
    uiHost->send(u"onTrayCommand"_s, EncodableMap{{u"command"_s, u"mini"_s}});
    settle();
    // The log has not been cleared since the attempt without a session, so one entry means that
    // this command alone switched the window.
    QList<MethodCall> mini = uiHost->callsOf(u"setMiniMode"_s);
    ASSERT_EQ(mini.size(), 1);
    EXPECT_EQ(mini[0].arguments[u"enabled"].asBool(), true);
    EXPECT_EQ(mini[0].arguments[u"width"].asDouble(), 380.0);
    EXPECT_EQ(mini[0].arguments[u"height"].asDouble(), 88.0);
    EXPECT_TRUE(DesktopWindow::instance().miniMode());

    // The mini timer's park button: the full window first, then the field.
    shell->selectTab(MainShell::schedule);
    // Keeps the host's answer back, so the request to leave mini mode stays unfinished. That makes
    // the order visible: until the answer comes, the shell must neither change its tab nor focus
    // the field.
    uiHost->holdReplies = true;
    auto parking = DesktopWindow::instance().requestParkThought();
    settle();
    EXPECT_EQ(shell->tab(), MainShell::schedule) << "nothing before the window is back";
    uiHost->holdReplies = false;
    // Delivers the answers held so far, after which the pending request can complete and be
    // awaited.
    uiHost->answerHeld();
    awaitOrFail(std::move(parking));
    settle();
    mini = uiHost->callsOf(u"setMiniMode"_s);
    // The first entry is the earlier switch into mini mode, so the second one is the return to the
    // full window.
    ASSERT_EQ(mini.size(), 2);
    EXPECT_EQ(mini[1].arguments[u"enabled"].asBool(), false);
    EXPECT_FALSE(DesktopWindow::instance().miniMode());
    EXPECT_EQ(shell->tab(), MainShell::home);
    EXPECT_EQ(QApplication::focusWidget(), parkField());
}

TEST_F(ShellKeysTest, TwoQuickCompletionActivationsCloseOnlyTheSummary)
{
    startSignedIn();
    MainShell *shell = showShell();
    startSession();
    clock->advance(25 * 60'000 + 1000);
    controller().tickSessionForTests();
    drain();
    ASSERT_EQ(navigator->routes().size(), 2);
    // A QPointer becomes null when its button is destroyed. The check between the two clicks
    // therefore tells a delayed deletion from an immediate one, and keeps the second click off a
    // dead object.
    QPointer<QAbstractButton> another
        = navigator->topRoute()->content()->findChild<QAbstractButton *>(u"completion_start_another"_s);
    ASSERT_TRUE(another);
    // A blocked-program screen opens above the summary.
    controller().interceptedEvent().setValue(InterceptedAppEvent{u"Slack"_s, u"slack"_s});
    drain();
    ASSERT_EQ(navigator->routes().size(), 3);
    shell->selectTab(MainShell::notes);

    another->click();
    ASSERT_TRUE(another) << "deleted later, so a second activation can still come";
    // The first activation removes the summary from beneath the other screen. The second must find
    // nothing left to close: if it simply popped the top route, the blocked-program screen would
    // go too and the stack would drop from three to one instead of two.
    another->click();
    settle();
    ASSERT_EQ(navigator->routes().size(), 2);
    EXPECT_EQ(navigator->topRoute()->content()->objectName(), u"blocked_interceptor_screen"_s);
    EXPECT_FALSE(controller().completedSession().value());
    EXPECT_EQ(shell->tab(), MainShell::home);
}

} // namespace
