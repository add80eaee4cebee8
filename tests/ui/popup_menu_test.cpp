/*
 * Opens popup menus over the home widget and checks their placement, keys, results and focus, then
 * checks the trigger that asks for a menu. A menu is a route inside the window: showAt() or
 * showUnder() pushes it and returns a pending result, shownMenu() finds it on top of the
 * navigator, and the test closes it by a choice, a dismissal or a pop. The result is awaited
 * before the next menu opens, so menus don't pile up. The trigger test opens no menu and only
 * records the requested positions.
 */
#include "await.h"
#include "navigation/context_menu_trigger.h"
#include "navigation/navigator.h"
#include "navigation/popup_menu.h"
#include "navigator_window_fixture.h"

#include <functional>
#include <QAbstractButton>
#include <QContextMenuEvent>
#include <QPushButton>
#include <QTest>

using namespace Qt::StringLiterals;

namespace {

class PopupMenuTest : public NavigatorWindowTest
{
protected:
    // The points and expected places in the tests below are worked out for this window size.
    PopupMenuTest()
        : NavigatorWindowTest({1000, 700})
    { }
    void SetUp() override
    {
        // The base creates the home widget, so it must run before the name is set.
        NavigatorWindowTest::SetUp();
        home->setObjectName(u"home"_s);
    }

    // Four rows, the first and the third disabled.
    static QList<MenuItem> items()
    {
        // Each value equals the index of its row, so a result of 3 means the fourth row. Rows 1
        // and 3 are the ones that can be chosen.
        return {{.value = 0, .text = u"Zero"_s, .enabled = false}, {.value = 1, .text = u"One"_s},
            {.value = 2, .text = u"Two"_s, .enabled = false}, {.value = 3, .text = u"Three"_s}};
    }
    // Null when the top route is not a menu, which lets a test see whether a menu is still open.
    PopupMenu *shownMenu() const
    {
        const Route *top = navigator->topRoute();
        return top && top->kind() == RouteKind::menu ? qobject_cast<PopupMenu *>(top->content()) : nullptr;
    }
    QRect inWindow(const QWidget *widget) const { return {widget->mapTo(window.get(), QPoint(0, 0)), widget->size()}; }
    // Looks up the focus anew for each key, so a key acts on the row that the key before it moved
    // to.
    void press(Qt::Key key) const { QTest::keyClick(window->focusWidget(), key); }
};

TEST_F(PopupMenuTest, OpensAtAPointAndStaysInsideTheWindow)
{
    struct Case
    {
        const char *name;
        QPoint point;
        // A function, because the size is known only once the menu is shown, and a menu that opens
        // to the left or upwards is placed by its far edge.
        std::function<QPoint(QSize)> topLeft; // of the menu, for its size
    };
    // The menu opens right and down from the point, flips to the other side of it where there is
    // no room, and is then kept 8 pixels inside the window. At x = 999 the flipped menu would end
    // at 999, past the limit of 1000 - 8, so it ends at 992.
    const QList<Case> cases{
        {"middle", {500, 350}, [](QSize) { return QPoint(500, 350); }},
        {"top left corner", {3, 3}, [](QSize) { return QPoint(8, 8); }},
        {"top right", {990, 3}, [](QSize s) { return QPoint(990 - s.width(), 8); }},
        {"bottom left", {3, 690}, [](QSize s) { return QPoint(8, 690 - s.height()); }},
        {"bottom right", {990, 690}, [](QSize s) { return QPoint(990 - s.width(), 690 - s.height()); }},
        {"bottom right corner", {999, 699}, [](QSize s) { return QPoint(992 - s.width(), 692 - s.height()); }},
    };
    for (const Case &c : cases) {
        auto chosen = PopupMenu::showAt<int>(home, window->mapToGlobal(c.point), items());
        PopupMenu *menu = shownMenu();
        ASSERT_NE(menu, nullptr) << c.name;
        // The menu is a child widget within the window, not a top-level window of its own.
        EXPECT_FALSE(menu->isWindow()) << c.name;
        const QRect placed = inWindow(menu);
        EXPECT_EQ(placed.topLeft(), c.topLeft(placed.size())) << c.name;
        EXPECT_TRUE(window->rect().adjusted(8, 8, -8, -8).contains(placed)) << c.name;
        navigator->pop();
        EXPECT_EQ(awaitOrFail(std::move(chosen)), std::nullopt) << c.name;
    }
}

TEST_F(PopupMenuTest, OpensUnderItsAnchorOrAboveNearTheBottom)
{
    auto *high = new QPushButton(u"High"_s, home);
    high->setGeometry(100, 100, 120, 34);
    auto *low = new QPushButton(u"Low"_s, home);
    low->setGeometry(100, 640, 120, 34);
    // The home widget is already visible, and Qt doesn't show children added after that by itself.
    high->show();
    low->show();

    auto under = PopupMenu::showUnder<int>(high, items());
    // The button ends at 100 + 34 = 134, and the menu keeps a gap of 6 pixels from it.
    EXPECT_EQ(inWindow(shownMenu()).topLeft(), QPoint(100, 134 + 6));
    navigator->pop();
    awaitOrFail(std::move(under));

    auto above = PopupMenu::showUnder<int>(low, items());
    const QRect placed = inWindow(shownMenu());
    EXPECT_EQ(placed.left(), 100);
    // QRect::bottom() is the last row inside the rectangle, so 1 is added to get the edge. The low
    // button ends at 674, which leaves too little room below it.
    EXPECT_EQ(placed.bottom() + 1, 640 - 6) << "flipped above the anchor";
    navigator->pop();
    awaitOrFail(std::move(above));
}

// The focus starts on row 1 and moves between rows 1 and 3, wrapping at both ends: Down twice
// returns to 1, and Up from 1 gives 3. Tab moves like Down, and Return, Enter and Space all
// choose.
TEST_F(PopupMenuTest, KeysMoveOverDisabledRowsAndChoose)
{
    struct Case
    {
        QList<Qt::Key> keys; // the last one chooses
        int chosen;
    };
    const QList<Case> cases{
        {{Qt::Key_Return}, 1},
        {{Qt::Key_Down, Qt::Key_Enter}, 3},
        {{Qt::Key_Down, Qt::Key_Down, Qt::Key_Return}, 1},
        {{Qt::Key_Up, Qt::Key_Return}, 3},
        {{Qt::Key_End, Qt::Key_Up, Qt::Key_Return}, 1},
        {{Qt::Key_End, Qt::Key_Home, Qt::Key_Return}, 1},
        {{Qt::Key_Tab, Qt::Key_Space}, 3},
    };
    for (qsizetype i = 0; i < cases.size(); ++i) {
        const Case &c = cases.at(i);
        auto chosen = PopupMenu::showAt<int>(home, window->mapToGlobal(QPoint(200, 200)), items());
        const QList<QAbstractButton *> rows = shownMenu()->findChildren<QAbstractButton *>();
        ASSERT_EQ(rows.size(), 4);
        EXPECT_EQ(window->focusWidget(), rows.at(1)) << "the first enabled row has the focus";
        for (const Qt::Key key : c.keys)
            press(key);
        EXPECT_EQ(awaitOrFail(std::move(chosen)), std::optional<int>(c.chosen)) << "case " << i;
    }
}

TEST_F(PopupMenuTest, ClosingWithoutAChoiceGivesNone)
{
    auto escaped = PopupMenu::showAt<int>(home, window->mapToGlobal(QPoint(200, 200)), items());
    press(Qt::Key_Escape);
    EXPECT_EQ(awaitOrFail(std::move(escaped)), std::nullopt);

    auto clickedOutside = PopupMenu::showAt<int>(home, window->mapToGlobal(QPoint(200, 200)), items());
    // The menu extends right and down from (200, 200), so this point of the layer lies outside it.
    QTest::mouseClick(navigator->topRoute()->layer(), Qt::LeftButton, {}, QPoint(100, 100));
    EXPECT_EQ(awaitOrFail(std::move(clickedOutside)), std::nullopt);

    auto disabledClicked = PopupMenu::showAt<int>(home, window->mapToGlobal(QPoint(200, 200)), items());
    PopupMenu *menu = shownMenu();
    QTest::mouseClick(menu->findChildren<QAbstractButton *>().at(2), Qt::LeftButton);
    // Lets a queued closing take effect first; without it the check could pass while the menu was
    // about to go.
    QCoreApplication::processEvents();
    EXPECT_EQ(shownMenu(), menu) << "a disabled row neither chooses nor closes";
    QTest::mouseClick(menu->findChildren<QAbstractButton *>().at(3), Qt::LeftButton);
    EXPECT_EQ(awaitOrFail(std::move(disabledClicked)), std::optional<int>(3));
}

TEST_F(PopupMenuTest, FocusGoesBackToWhereItWas)
{
    auto *button = new QPushButton(u"Sort"_s, home);
    button->show();
    button->setFocus();
    auto chosen = PopupMenu::showUnder<int>(button, items());
    // The focus must have left the button, or the last check would prove nothing about its return.
    EXPECT_NE(window->focusWidget(), button);
    press(Qt::Key_Escape);
    awaitOrFail(std::move(chosen));
    EXPECT_EQ(window->focusWidget(), button);
}

TEST_F(PopupMenuTest, TriggerOpensAtThePointerOrUnderTheWidget)
{
    auto *tile = new QPushButton(u"Tile"_s, home);
    tile->setGeometry(50, 60, 200, 40);
    tile->show();
    QList<QPoint> asked;
    ContextMenuTrigger::install(tile, [&asked](QPoint globalPos) { asked.append(globalPos); });
    // The anchor lies 12 pixels in from the tile's left edge and level with its bottom edge: (62,
    // 100) in the window.
    const QPoint anchor = window->mapToGlobal(QPoint(50 + 12, 60 + 40));
    EXPECT_EQ(ContextMenuTrigger::menuAnchor(tile), anchor);

    QContextMenuEvent rightClick(QContextMenuEvent::Mouse, QPoint(30, 5), tile->mapToGlobal(QPoint(30, 5)));
    QCoreApplication::sendEvent(tile, &rightClick);
    // The keyboard event carries zero positions, yet the anchor is expected, so the trigger must
    // not use the position of such an event.
    QContextMenuEvent menuKey(QContextMenuEvent::Keyboard, QPoint(0, 0), QPoint(0, 0));
    QCoreApplication::sendEvent(tile, &menuKey);
    QTest::keyClick(tile, Qt::Key_F10, Qt::ShiftModifier);
    QTest::keyClick(tile, Qt::Key_Menu);
    // F10 without Shift must ask for nothing: five inputs give four positions. The first is the
    // pointer's, 50 + 30 and 60 + 5, and the others are the anchor.
    QTest::keyClick(tile, Qt::Key_F10);
    EXPECT_EQ(asked, (QList<QPoint>{window->mapToGlobal(QPoint(80, 65)), anchor, anchor, anchor}));
}

} // namespace
