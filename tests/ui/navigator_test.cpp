/*
 * Drives a Navigator in a window of 1000 by 700 through pages, dialogs, bottom sheets and snack
 * bars. Showing one takes effect at once and gives back something to await, which ends when it
 * closes, with a value or with none. The tests therefore act first and await last, and check the
 * stack of page names in between. Snack bars run beside that stack in a queue of their own. Closed
 * pages are deleted later through the event loop, so a check on their deletion has to flush it
 * first.
 */
#include "await.h"
#include "navigation/navigator.h"
#include "navigation/sheet_layer.h"
#include "navigation/snack_bar_clearance.h"
#include "test_environment.h"

#include <functional>
#include <QAccessible>
#include <QApplication>
#include <QLabel>
#include <QLineEdit>
#include <QPointer>
#include <QPushButton>
#include <QTest>
#include <QVBoxLayout>

using namespace Qt::StringLiterals;

namespace {

// The name is how stack() tells pages apart. The page has no parent here; the navigator it is
// handed to takes it in.
QWidget *namedPage(const QString &name)
{
    auto *page = new QWidget;
    page->setObjectName(name);
    return page;
}

// processEvents() does not carry out deleteLater() requests made outside a running event loop, so
// they are sent explicitly.
void flushDeletes()
{
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
}

class NavigatorTest : public TestEnvironment
{
protected:
    // The navigator is resized by hand because no layout ties it to the window. The sizes set here
    // are what the sheet and snack bar numbers in the tests are worked out from.
    void SetUp() override
    {
        TestEnvironment::SetUp();
        window = std::make_unique<QWidget>();
        window->resize(1000, 700);
        navigator = new Navigator(window.get());
        navigator->resize(window->size());
        navigator->setHome(namedPage(QStringLiteral("home")));
        window->show();
    }
    // The window goes first and takes the navigator with it, which ends routes still open. What
    // that posted is then run and the deferred deletes carried out, all before the base class
    // takes its environment down.
    void TearDown() override
    {
        window.reset();
        QCoreApplication::processEvents();
        flushDeletes();
        TestEnvironment::TearDown();
    }

    // Names run from the bottom of the stack to the top, so the first page comes first.
    QStringList stack() const
    {
        QStringList names;
        for (const Route *route : navigator->routes())
            names << route->content()->objectName();
        return names;
    }

    // Owns the navigator as its child, so the plain pointer below is dangling once the window is
    // reset.
    std::unique_ptr<QWidget> window;
    Navigator *navigator = nullptr;
};

TEST_F(NavigatorTest, AwaitedDialogGivesItsValueAndDismissedGivesNone)
{
    auto *dialog = namedPage(QStringLiteral("dialog"));
    auto *ok = new QPushButton(QStringLiteral("OK"), dialog);
    // The button finds the navigator from its own place in the widget tree, as a dialog's code
    // would, and hands 42 to whoever awaits the dialog.
    QObject::connect(ok, &QPushButton::clicked, dialog, [ok]() { Navigator::of(ok)->pop(42); });
    auto answered = navigator->showDialog<int>(dialog);
    // Checked before anything is awaited: the dialog is already on the stack when showDialog
    // returns.
    EXPECT_EQ(stack(), QStringList({u"home"_s, u"dialog"_s}));
    EXPECT_TRUE(navigator->findChild<QWidget *>(QStringLiteral("home"))->isVisible())
        << "a dialog leaves the page visible";
    ok->click();
    EXPECT_EQ(awaitOrFail(std::move(answered)), std::optional<int>(42));

    auto dismissed = navigator->showDialog<int>(namedPage(QStringLiteral("second")));
    QTest::mouseClick(navigator->topRoute()->layer(), Qt::LeftButton, {}, QPoint(5, 5)); // on the scrim
    EXPECT_EQ(awaitOrFail(std::move(dismissed)), std::nullopt);
    EXPECT_EQ(stack(), QStringList({u"home"_s}));
}

// The caller asked for an int and the page ends with a string. The page still closes and the wait
// still ends, just without a value, so a caller cannot tell this from a dismissal.
TEST_F(NavigatorTest, ValueOfAnotherTypeCountsAsNone)
{
    auto asked = navigator->push<int>(namedPage(QStringLiteral("page")));
    navigator->pop(QStringLiteral("text"));
    EXPECT_EQ(awaitOrFail(std::move(asked)), std::nullopt);
}

TEST_F(NavigatorTest, EscapeClosesDismissibleLayersOnly)
{
    auto *form = namedPage(QStringLiteral("form"));
    auto *field = new QLineEdit(form);
    auto kept = navigator->showBottomSheet<bool>(form, {.dismissible = false});
    // The key goes to a field inside the sheet, as it would while someone types, so it has to pass
    // up through the parents to reach the layer.
    QTest::keyClick(field, Qt::Key_Escape);
    QTest::mouseClick(navigator->topRoute()->layer(), Qt::LeftButton, {}, QPoint(5, 5));
    EXPECT_EQ(stack(), QStringList({u"home"_s, u"form"_s}));
    // Not dismissible bars Escape and the scrim alone; code can still close the sheet and give its
    // value.
    navigator->pop(true);
    EXPECT_EQ(awaitOrFail(std::move(kept)), std::optional<bool>(true));

    auto *page = namedPage(QStringLiteral("page"));
    auto *inside = new QLineEdit(page);
    auto closed = navigator->push(page);
    QTest::keyClick(inside, Qt::Key_Escape);
    EXPECT_FALSE(awaitOrFail(std::move(closed)).has_value());
    EXPECT_EQ(stack(), QStringList({u"home"_s}));

    QTest::keyClick(navigator->topRoute()->layer(), Qt::Key_Escape);
    EXPECT_EQ(stack(), QStringList({u"home"_s})) << "the first page never pops";
}

TEST_F(NavigatorTest, RefusingPageRunsItsHandlerAndStays)
{
    auto *page = namedPage(QStringLiteral("guarded"));
    Route *route = navigator->pushRoute(RouteKind::page, page);
    int asked = 0;
    // The handler runs in place of closing. Escape and maybePop() both go through it, hence the
    // count of 2, and maybePop() returns true although the page stays, since the request was dealt
    // with.
    route->setPopHandler([&asked]() { ++asked; });
    QTest::keyClick(page, Qt::Key_Escape);
    EXPECT_TRUE(navigator->maybePop());
    EXPECT_EQ(asked, 2);
    EXPECT_EQ(stack(), QStringList({u"home"_s, u"guarded"_s}));
    navigator->pop(); // an explicit pop still closes it
    EXPECT_EQ(stack(), QStringList({u"home"_s}));
}

TEST_F(NavigatorTest, ReplaceTopEndsTheOldPageWithItsResult)
{
    auto first = navigator->push<int>(namedPage(QStringLiteral("a")));
    // A guarded pointer, as the old page is deleted during the test and a plain one could not be
    // checked afterwards.
    QPointer<QWidget> old = navigator->topRoute()->content();
    // The 7 is the result of the page being replaced, not of the new one: it ends the first wait,
    // while the second goes on until pop(8).
    auto second = navigator->pushReplacement<int>(namedPage(QStringLiteral("b")), std::any(7));
    EXPECT_EQ(stack(), QStringList({u"home"_s, u"b"_s}));
    EXPECT_EQ(awaitOrFail(std::move(first)), std::optional<int>(7));
    // Replacing only schedules the old page's deletion, so the pointer is checked after the flush.
    flushDeletes();
    EXPECT_TRUE(old.isNull());
    navigator->pop(8);
    EXPECT_EQ(awaitOrFail(std::move(second)), std::optional<int>(8));
}

TEST_F(NavigatorTest, PushAndRemoveAllLeavesOnlyTheNewPage)
{
    auto below = navigator->push<int>(namedPage(QStringLiteral("a")));
    navigator->pushRoute(RouteKind::dialog, namedPage(QStringLiteral("d")));
    // The home page goes as well, so the new page becomes the first one and cannot be popped.
    // Waits on the removed routes end without a value.
    navigator->pushRouteAndRemoveAll(namedPage(QStringLiteral("only")));
    EXPECT_EQ(stack(), QStringList({u"only"_s}));
    EXPECT_EQ(awaitOrFail(std::move(below)), std::nullopt);
    EXPECT_FALSE(navigator->canPop());
}

TEST_F(NavigatorTest, PopToFirstAndRemoveBeneathTheTop)
{
    auto a = navigator->push<int>(namedPage(QStringLiteral("a")));
    navigator->pushRoute(RouteKind::page, namedPage(QStringLiteral("b")));
    navigator->pushRoute(RouteKind::page, namedPage(QStringLiteral("c")));
    int finished = 0;
    // The stack is home, a, b, c, so index 1 is "a", two below the top. The window is the
    // connection's context, so the slot cannot run after it is gone.
    QObject::connect(navigator->routes().at(1), &Route::finished, window.get(), [&finished]() { ++finished; });

    navigator->removeRoute(navigator->routes().at(1));
    EXPECT_EQ(stack(), QStringList({u"home"_s, u"b"_s, u"c"_s}));
    EXPECT_EQ(finished, 1) << "the finished callback runs for a removed page";
    EXPECT_EQ(awaitOrFail(std::move(a)), std::nullopt);
    // Taking a page out from beneath must not disturb what is shown: "c" stays visible and "b",
    // now directly below it, stays hidden.
    EXPECT_TRUE(navigator->findChild<QWidget *>(QStringLiteral("c"))->isVisible());
    EXPECT_FALSE(navigator->findChild<QWidget *>(QStringLiteral("b"))->isVisible()) << "a covered page is hidden";

    navigator->popToFirst();
    EXPECT_EQ(stack(), QStringList({u"home"_s}));
    EXPECT_TRUE(navigator->findChild<QWidget *>(QStringLiteral("home"))->isVisible());
}

TEST_F(NavigatorTest, FinishedRunsHoweverTheRouteCloses)
{
    QStringList ended;
    // The name is captured by value because the slot runs after this lambda has returned; the list
    // is shared by reference to record the order.
    const auto watch = [&](const QString &name) {
        Route *route = navigator->pushRoute(RouteKind::page, namedPage(name));
        QObject::connect(route, &Route::finished, window.get(), [&ended, name]() { ended << name; });
    };
    watch(QStringLiteral("popped"));
    navigator->pop();
    watch(QStringLiteral("escaped"));
    QTest::keyClick(navigator->topRoute()->layer(), Qt::Key_Escape);
    watch(QStringLiteral("replaced"));
    // "next" is not watched, so it adds no entry when popToFirst() later closes it together with
    // "cleared".
    navigator->replaceTop(namedPage(QStringLiteral("next")));
    watch(QStringLiteral("cleared"));
    navigator->popToFirst();
    EXPECT_EQ(ended, QStringList({u"popped"_s, u"escaped"_s, u"replaced"_s, u"cleared"_s}));
}

TEST_F(NavigatorTest, SetHomeKeepsTheRoutesAbove)
{
    navigator->pushRoute(RouteKind::page, namedPage(QStringLiteral("above")));
    // Swaps the bottom route alone; the page above neither closes nor moves.
    navigator->setHome(namedPage(QStringLiteral("home2")));
    EXPECT_EQ(stack(), QStringList({u"home2"_s, u"above"_s}));
}

TEST_F(NavigatorTest, SheetGrowsWhenDraggedAndClosesWhenDraggedAway)
{
    auto *content = namedPage(QStringLiteral("sheet"));
    auto closed = navigator->showBottomSheet<int>(content, {.heightFactor = 0.5, .maxHeightFactor = 0.9});
    auto *layer = qobject_cast<SheetLayer *>(navigator->topRoute()->layer());
    ASSERT_NE(layer, nullptr);
    // Half of 700 is 350. The sheet is 640 wide and centred, so it starts at (1000 - 640) / 2 =
    // 180 across and 700 - 350 = 350 down.
    EXPECT_EQ(layer->sheetHeight(), 350);
    EXPECT_EQ(QRect(content->mapTo(navigator, QPoint()), content->size()), QRect(180, 350, 640, 350));
    // Negative is upwards. The drag asks for far more than there is, and the height stops at 0.9 *
    // 700 = 630.
    layer->dragBy(-1000);
    layer->release();
    EXPECT_EQ(layer->sheetHeight(), 630) << "grows up to its largest height and stays";

    // This time through real mouse events on the content: 390 pixels down from a height of 630
    // leaves 240, and letting go there closes the sheet with no value.
    QTest::mousePress(content, Qt::LeftButton, {}, QPoint(100, 10));
    QTest::mouseMove(content, QPoint(100, 400));
    QTest::mouseRelease(content, Qt::LeftButton, {}, QPoint(100, 400));
    EXPECT_EQ(awaitOrFail(std::move(closed)), std::nullopt);
}

TEST_F(NavigatorTest, ASheetTallerThanItsLargestHeightScrollsAndFollowsTheFocus)
{
    auto *content = namedPage(QStringLiteral("tall"));
    auto *column = new QVBoxLayout(content);
    QList<QLineEdit *> fields;
    // 30 rows of 40 need at least 1200 pixels, well over the 630 a sheet may take.
    for (int i = 0; i < 30; ++i) {
        fields.append(new QLineEdit);
        fields.last()->setFixedHeight(40);
        column->addWidget(fields.last());
    }
    // Focus events reach a widget only in an active window, and the scrolling under test is set
    // off by them.
    QApplication::setActiveWindow(window.get());
    ASSERT_TRUE(QTest::qWaitForWindowActive(window.get()));
    navigator->pushRoute(RouteKind::bottomSheet, content);
    auto *layer = qobject_cast<SheetLayer *>(navigator->topRoute()->layer());
    EXPECT_EQ(layer->sheetHeight(), 630) << "capped at its largest height";
    EXPECT_GE(content->height(), 30 * 40) << "the rows keep their height instead of being squeezed";
    // Where the sheet must lie: centred with 640 across, and 700 - 630 = 70 from the top. A field
    // counts as shown only when it is wholly inside.
    const QRect sheet(navigator->width() / 2 - 320, 70, 640, 630);
    const auto shown
        = [&](QWidget *field) { return sheet.contains(QRect(field->mapTo(navigator, QPoint()), field->size())); };
    EXPECT_FALSE(shown(fields.last()));
    fields.last()->setFocus();
    EXPECT_TRUE(shown(fields.last())) << "a field that takes the keyboard is scrolled into view";
    fields.first()->setFocus();
    EXPECT_TRUE(shown(fields.first()));
}

TEST_F(NavigatorTest, FixedSheetSnapsBackInsteadOfClosing)
{
    navigator->pushRoute(
        RouteKind::bottomSheet, namedPage(QStringLiteral("form")), {.dismissible = false, .heightFactor = 0.5});
    auto *layer = qobject_cast<SheetLayer *>(navigator->topRoute()->layer());
    // Leaves just 50 of the 350 pixels showing, yet a sheet that cannot be dismissed goes back to
    // its full height on release.
    layer->dragBy(300);
    layer->release();
    EXPECT_EQ(layer->sheetHeight(), 350);
    EXPECT_EQ(stack(), QStringList({u"home"_s, u"form"_s}));
}

TEST_F(NavigatorTest, SnackBarsQueueAndReportWhyTheyClosed)
{
    auto first = navigator->showSnackBar({QStringLiteral("Saved."), QColor(0xFF10B981), 4000});
    // Waits its turn: the first bar stays up until it is closed, and the second text follows in
    // the same widget, which is why the pointer found below serves for both.
    auto second = navigator->showSnackBar({QStringLiteral("Second."), {}, 4000});
    auto *bar = navigator->findChild<QWidget *>(QStringLiteral("snack_bar"));
    EXPECT_TRUE(bar->isVisible());
    EXPECT_EQ(bar->accessibleName(), QStringLiteral("Saved."));
    navigator->pushRoute(RouteKind::dialog, namedPage(QStringLiteral("d")));
    // Qt draws later children over earlier ones, so being the last direct child means lying on
    // top, even over a dialog opened after the bar.
    EXPECT_EQ(navigator->findChildren<QWidget *>(Qt::FindDirectChildrenOnly).last(), bar)
        << "snack bars stay above layers";
    navigator->hideCurrentSnackBar();
    EXPECT_EQ(awaitOrFail(std::move(first)), SnackBarClosedReason::hidden);
    EXPECT_EQ(navigator->currentSnackBarText(), QStringLiteral("Second."));
    navigator->hideCurrentSnackBar();
    EXPECT_EQ(awaitOrFail(std::move(second)), SnackBarClosedReason::hidden);
    EXPECT_FALSE(bar->isVisible());
}

// Adds a focused field on the home page in an active window, so that tests can follow the keyboard
// focus from the page to a bar's action and back.
class SnackBarTest : public NavigatorTest
{
protected:
    void SetUp() override
    {
        NavigatorTest::SetUp();
        field = new QLineEdit(navigator->findChild<QWidget *>(QStringLiteral("home")));
        field->show();
        QApplication::setActiveWindow(window.get());
        // A fatal failure in SetUp keeps the test body from running, so no test goes on without a
        // working focus.
        ASSERT_TRUE(QTest::qWaitForWindowActive(window.get()));
        field->setFocus();
    }

    QPushButton *action() const { return navigator->findChild<QPushButton *>(QStringLiteral("snack_bar_action")); }

    // Tab from the page wraps round to the bar's action, the only other stop.
    void tabThenPress(Qt::Key key)
    {
        QTest::keyClick(field, Qt::Key_Tab);
        // A failed assertion returns from this helper alone: the key is then not sent, and the
        // caller carries on to its own checks.
        ASSERT_EQ(QApplication::focusWidget(), action());
        QTest::keyClick(action(), key);
    }

    QLineEdit *field = nullptr;
};

TEST_F(SnackBarTest, EachWayOfClosingGivesItsReasonAndTheQueuedBarFollows)
{
    struct Case
    {
        const char *way;
        std::optional<int> durationMs;
        std::function<void()> close;
        SnackBarClosedReason reason;
    };
    // Each case closes the bar its own way and names the reason its wait must give. Time passes on
    // the test's clock, so the 4000 ms case needs no real waiting.
    const Case cases[] = {
        {"hidden", 4000, [this]() { navigator->hideCurrentSnackBar(); }, SnackBarClosedReason::hidden},
        {"removed", 4000, [this]() { navigator->removeCurrentSnackBar(); }, SnackBarClosedReason::removed},
        {"timed out", 4000, [this]() { clock->advance(4000); }, SnackBarClosedReason::timeout},
        {"clicked", 4000, [this]() { QTest::mouseClick(action(), Qt::LeftButton); }, SnackBarClosedReason::action},
        {"Tab, Enter", 4000, [this]() { tabThenPress(Qt::Key_Enter); }, SnackBarClosedReason::action},
        {"Tab, Return", 4000, [this]() { tabThenPress(Qt::Key_Return); }, SnackBarClosedReason::action},
        {"Tab, Space", 4000, [this]() { tabThenPress(Qt::Key_Space); }, SnackBarClosedReason::action},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.way);
        auto first = navigator->showSnackBar({u"Note archived"_s, {}, c.durationMs, u"Undo"_s});
        // Has no duration, so advancing the clock for the first bar cannot close it too.
        auto next = navigator->showSnackBar({u"Next."_s, {}, std::nullopt});
        ASSERT_TRUE(action()->isVisible());
        EXPECT_EQ(action()->text(), u"Undo"_s);
        c.close();
        EXPECT_EQ(awaitOrFail(std::move(first)), c.reason);
        EXPECT_EQ(navigator->currentSnackBarText(), u"Next."_s);
        EXPECT_FALSE(action()->isVisible()) << "a bar without an action shows no button";
        // Matters most for the keyboard and mouse cases: the action that had been used is hidden
        // now, and focus left on it would be lost to the page.
        EXPECT_EQ(QApplication::focusWidget(), field) << "the focus stays with, or goes back to, the page";
        // Empties the queue, so that the next case's first bar is shown at once and not queued
        // behind this one.
        navigator->removeCurrentSnackBar();
        EXPECT_EQ(awaitOrFail(std::move(next)), SnackBarClosedReason::removed);
        EXPECT_FALSE(navigator->findChild<QWidget *>(QStringLiteral("snack_bar"))->isVisible());
    }
}

TEST_F(SnackBarTest, BarWithoutDurationStaysUntilItsAction)
{
    auto stays = navigator->showSnackBar({u"Deleted 3 checked items"_s, {}, std::nullopt, u"Undo"_s});
    // A minute is far longer than the timed bars in these tests last; without a duration nothing
    // is due to run out.
    clock->advance(60'000);
    EXPECT_EQ(navigator->currentSnackBarText(), u"Deleted 3 checked items"_s);
    QTest::mouseClick(action(), Qt::LeftButton);
    EXPECT_EQ(awaitOrFail(std::move(stays)), SnackBarClosedReason::action);
}

TEST_F(SnackBarTest, ScreenReaderHearsTheTextAndTheActionIsLaidBesideIt)
{
    // Repeated so that the text is too long for one line and has to share the bar's width with the
    // button.
    const QString longText = u"This account no longer exists, so you have been signed out. "_s.repeated(4);
    auto shown = navigator->showSnackBar({longText, {}, 4000, u"Undo"_s});
    auto *bar = navigator->findChild<QWidget *>(QStringLiteral("snack_bar"));
    EXPECT_EQ(QAccessible::queryAccessibleInterface(bar)->text(QAccessible::Name), longText);
    QAccessibleInterface *button = QAccessible::queryAccessibleInterface(action());
    EXPECT_EQ(button->role(), QAccessible::Button);
    EXPECT_EQ(button->text(QAccessible::Name), u"Undo"_s);
    // "Undo" alone says nothing of what it undoes, so the button carries the bar's text as its
    // description.
    EXPECT_EQ(button->text(QAccessible::Description), longText);
    const QRect text = bar->findChild<QLabel *>(QStringLiteral("snack_bar_text"))->geometry();
    // Both rectangles are compared in the bar's coordinates, and the text must also lie inside the
    // bar, so wrapping has to make the bar taller instead of cutting lines.
    EXPECT_LE(text.right(), action()->geometry().left()) << "the wrapped text leaves room for the action";
    EXPECT_TRUE(bar->rect().contains(text));
    navigator->hideCurrentSnackBar();
    awaitOrFail(std::move(shown));
}

// A bar floats above the footers of the page shown (a bottom bar, a floating button under it),
// and only over the bottom margin where nothing is kept clear.
TEST_F(NavigatorTest, SnackBarsStandClearOfThePagesFooters)
{
    auto *home = navigator->findChild<QWidget *>(QStringLiteral("home"));
    auto *footer = new QLabel(u"3 apps selected"_s, home);
    // The footer takes the lowest 72 pixels, from 628 down. The floating button spans 564 to 612
    // in height and 904 to 984 across, which is to the right of the bar in a wide window.
    footer->setGeometry(0, 700 - 72, 1000, 72);
    SnackBarClearance::keepClearOf(footer);
    auto *sideButton = new QLabel(u"New"_s, home);
    sideButton->setGeometry(1000 - 96, 700 - 72 - 64, 80, 48);
    SnackBarClearance::keepClearOf(sideButton);
    footer->show();
    sideButton->show();
    auto shown = navigator->showSnackBar({u"Please select at least 1 app to block."_s, {}, std::nullopt});
    auto *bar = navigator->findChild<QWidget *>(QStringLiteral("snack_bar"));
    // Maps the widget into the coordinates of the bar's parent, as the two do not share a parent.
    const auto clearOf = [bar](const QWidget *widget) {
        return !bar->geometry().intersects(QRect(widget->mapTo(bar->parentWidget(), QPoint()), widget->size()));
    };
    EXPECT_TRUE(clearOf(footer));
    // QRect's bottom() is the last row inside, so 1 is added to get the edge: 628 - 8 = 620. That
    // is lower than the button's 612, so the button had no effect.
    EXPECT_EQ(bar->geometry().bottom() + 1, footer->y() - 8) << "the floating button beside it lifts nothing";

    // A narrow window puts the button above the bar's span: the bar rises above both.
    window->resize(400, 700);
    // Neither the navigator nor the footers follow the window by themselves here, so each is moved
    // by hand. The button now spans 304 to 384 of 400.
    navigator->resize(400, 700);
    footer->setGeometry(0, 700 - 72, 400, 72);
    sideButton->move(400 - 96, sideButton->y());
    // A dialog leaves the page below visible, so that page's footers still count.
    navigator->pushRoute(RouteKind::dialog, namedPage(QStringLiteral("d")));
    EXPECT_TRUE(clearOf(footer) && clearOf(sideButton));

    // A page without footers covers the one that has them: the bar goes down to its margin.
    navigator->pushRoute(RouteKind::page, namedPage(QStringLiteral("plain")));
    EXPECT_EQ(bar->geometry().bottom() + 1, 700 - 16);
    // The first pop removes the plain page and the second the dialog; with the home page showing
    // again, the bar has to rise back over its footers.
    navigator->pop();
    navigator->pop();
    EXPECT_TRUE(clearOf(footer) && clearOf(sideButton));
    navigator->hideCurrentSnackBar();
    awaitOrFail(std::move(shown));
}

TEST_F(NavigatorTest, DestroyedNavigatorEndsWaitingRoutesWithoutValues)
{
    // The dialog is still open when the window is destroyed. Its wait has to end with no value, or
    // code awaiting it would hang for good; TearDown then resets an already empty pointer, which
    // does nothing.
    auto waiting = navigator->showDialog<int>(namedPage(QStringLiteral("d")));
    window.reset();
    EXPECT_EQ(awaitOrFail(std::move(waiting)), std::nullopt);
}

} // namespace
