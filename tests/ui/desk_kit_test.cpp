/*
 * Checks the desk widgets by their size hints, colours and layout, along with the text and
 * shortcut helpers they go with. Colours are read through Desk, which answers for the theme flag
 * in AppColors at the moment of the call, so a test sets the flag before it reads or paints.
 * Layout tests resize a widget and then look at where its children ended up. Two pictures of the
 * controls are also written to disk, one for each theme.
 */
#include "test_environment.h"
#include "ui/app_colors.h"
#include "ui/material_icons.h"
#include "widgets/desk/desk.h"
#include "widgets/desk/desk_button.h"
#include "widgets/desk/desk_card.h"
#include "widgets/desk/desk_choice.h"
#include "widgets/desk/desk_columns.h"
#include "widgets/desk/desk_page.h"
#include "widgets/desk/desk_page_header.h"
#include "widgets/desk/desk_pill.h"
#include "widgets/desk/desk_primary_button.h"
#include "widgets/desk/desk_text.h"
#include "widgets/desk/key_cap.h"

#include <QDir>
#include <QHBoxLayout>
#include <QLabel>

using namespace Qt::StringLiterals;

namespace {

// Tests built on this may switch the theme freely, as the dark flag is put back after each of
// them.
class DeskKitTest : public TestEnvironment
{
protected:
    void TearDown() override
    {
        // The flag outlives the test, so it is reset even when a test ended early on a failed
        // assertion.
        AppColors::setDark(true);
        TestEnvironment::TearDown();
    }
};

// Saved for a person to look at; nothing is asserted about pixels.
void saveShot(QWidget *widget, const QString &name)
{
    // The folder is under the directory the tests are started from; mkpath also succeeds when it
    // is already there.
    const QString folder = QDir::current().filePath(u"screenshots"_s);
    QDir().mkpath(folder);
    widget->grab().save(folder + u'/' + name + u".png"_s);
}

TEST(DeskText, Minutes)
{
    // Negative minutes count as zero. Minutes are padded to two digits only after an hour, so 65
    // gives "1h 05m" but 45 gives "45m", and a full hour drops them: 120 gives "2h".
    const std::pair<int, const char *> cases[] = {{0, "0m"}, {-5, "0m"}, {45, "45m"}, {59, "59m"}, {60, "1h"},
        {61, "1h 01m"}, {65, "1h 05m"}, {90, "1h 30m"}, {120, "2h"}, {600, "10h"}};
    for (const auto &[minutes, text] : cases)
        EXPECT_EQ(deskMinutes(minutes), QLatin1String(text)) << minutes;
}

TEST(DeskText, ModOnly)
{
    // Control has to be the sole modifier held; testing for its bit alone would let Ctrl+Shift
    // through.
    EXPECT_TRUE(Desk::modOnly(Qt::ControlModifier));
    EXPECT_FALSE(Desk::modOnly(Qt::ControlModifier | Qt::ShiftModifier));
    EXPECT_FALSE(Desk::modOnly(Qt::ControlModifier | Qt::AltModifier));
    EXPECT_FALSE(Desk::modOnly(Qt::ControlModifier | Qt::MetaModifier));
    EXPECT_FALSE(Desk::modOnly(Qt::NoModifier));
    EXPECT_EQ(Desk::activator(), QKeySequence(u"Ctrl+S"_s));
}

TEST_F(DeskKitTest, PaletteFollowsTheFlag)
{
    AppColors::setDark(true);
    EXPECT_EQ(Desk::pageBackground().rgba(), 0xFF080D1Au);
    EXPECT_EQ(Desk::accentText().rgba(), 0xFF60A5FAu);
    EXPECT_EQ(Desk::amberText().rgba(), 0xFFFBBF24u);
    AppColors::setDark(false);
    EXPECT_EQ(Desk::pageBackground().rgba(), 0xFFF8FAFCu);
    EXPECT_EQ(Desk::accentText().rgba(), 0xFF0047D4u);
    EXPECT_EQ(Desk::amberText().rgba(), 0xFF92400Eu);
    // Half of 255 is 127.5, which rounds to an alpha of 128; in the light theme the overlay is
    // black.
    EXPECT_EQ(AppColors::overlay(0.5).rgba(), qRgba(0, 0, 0, 128));
}

TEST_F(DeskKitTest, PrimaryButtonWithoutActionIsSunkenAndHidesItsHint)
{
    // The two differ just in their action: an empty lambda counts as one, while {} means none,
    // which disables the button.
    DeskPrimaryButton enabled(
        u"Start"_s, MaterialIcons::playArrow, []() {}, u"Ctrl Enter"_s, 52, Desk::primary());
    DeskPrimaryButton disabled(u"Start"_s, MaterialIcons::playArrow, {}, u"Ctrl Enter"_s, 52, Desk::primary());
    EXPECT_EQ(enabled.sizeHint().height(), 52);
    EXPECT_TRUE(enabled.keyHintShown());
    EXPECT_EQ(enabled.fillColor(), Desk::primary());
    EXPECT_FALSE(disabled.isEnabled());
    EXPECT_FALSE(disabled.keyHintShown());
    EXPECT_EQ(disabled.fillColor(), Desk::sunkenFill());
    EXPECT_GT(enabled.sizeHint().width(), disabled.sizeHint().width()) << "the key cap takes room";

    int pressed = 0;
    // The outlined button treats its hint differently from the primary one: it stays when there is
    // no action.
    DeskButton outlined(
        u"Edit"_s, std::nullopt, [&pressed]() { ++pressed; }, std::nullopt, u"Ctrl N"_s, 36);
    outlined.click();
    EXPECT_EQ(pressed, 1);
    DeskButton off(u"Edit"_s, std::nullopt, {}, std::nullopt, u"Ctrl N"_s, 36);
    EXPECT_TRUE(off.keyHintShown()) << "an outlined button keeps its hint while disabled";
    EXPECT_EQ(off.sizeHint().height(), 36);
    DeskButton iconOnly(
        QString(), MaterialIcons::chevronLeft, []() {}, std::nullopt, std::nullopt, 36);
    // 18 + 2 * 14 makes 46 pixels; a gap kept for the empty label would make it wider.
    EXPECT_EQ(iconOnly.sizeHint().width(), 18 + 2 * 14) << "an icon alone leaves no gap for a label";

    QWidget row;
    // The layout makes the row the parent of what is added, so the controls are deleted with it.
    auto *layout = new QHBoxLayout(&row);
    layout->addWidget(new DeskPrimaryButton(
        u"Start vorez"_s, MaterialIcons::playArrow, []() {}, u"Ctrl Enter"_s, 52, Desk::primary()));
    layout->addWidget(
        new DeskPrimaryButton(u"Start vorez"_s, MaterialIcons::playArrow, {}, u"Ctrl Enter"_s, 52, Desk::primary()));
    layout->addWidget(new DeskButton(
        u"Schedules"_s, MaterialIcons::timer, []() {}, std::nullopt, u"Ctrl 2"_s, 40));
    layout->addWidget(new DeskChoice(u"25 min"_s, true, []() {}));
    layout->addWidget(new DeskChoice(u"50 min"_s, false, []() {}));
    layout->addWidget(new DeskPill(u"12:34"_s, {.dotColor = QColor(0xFF38BDF8)}));
    for (const bool dark : {true, false}) {
        AppColors::setDark(dark);
        // Set inside the loop because pageBackground() gives the colour of the theme just chosen;
        // a palette set once would keep the first theme's page in both pictures.
        row.setPalette(QPalette(Desk::pageBackground()));
        row.setAutoFillBackground(true);
        saveShot(&row, dark ? u"desk_controls_dark"_s : u"desk_controls_light"_s);
    }
}

TEST_F(DeskKitTest, ChoiceAndPillColours)
{
    int taps = 0;
    DeskChoice chosen(u"25 min"_s, true, [&taps]() { ++taps; });
    // Clicking a choice that is already selected runs its callback and must not switch it off.
    chosen.click();
    EXPECT_EQ(taps, 1);
    EXPECT_TRUE(chosen.isSelected()) << "a tap leaves the selection to the caller";
    EXPECT_EQ(chosen.sizeHint().height(), 38);
    EXPECT_EQ(chosen.contentColor(), Desk::accentText());
    // Alpha is stored as an integer, so 0.18 comes back only approximately.
    EXPECT_NEAR(chosen.fillColor().alphaF(), 0.18, 0.01);
    DeskChoice other(u"50 min"_s, false, {});
    EXPECT_EQ(other.outlineColor(), Desk::controlBorder());

    DeskPill both(
        u"Focus"_s, {.icon = MaterialIcons::lock, .iconColor = QColor(Qt::red), .textColor = QColor(Qt::blue)});
    // The icon has its own colour where one is given and otherwise takes the text's.
    EXPECT_EQ(both.iconPaintColor(), QColor(Qt::red));
    DeskPill textOnly(u"Focus"_s, {.icon = MaterialIcons::lock, .textColor = QColor(Qt::blue)});
    EXPECT_EQ(textOnly.iconPaintColor(), QColor(Qt::blue));
    EXPECT_EQ(textOnly.sizeHint().height(), 32);
    EXPECT_EQ(textOnly.fillColor(), Desk::surface());
}

TEST_F(DeskKitTest, ColumnsBreakAt820)
{
    DeskColumns columns(new QLabel(u"main"_s), new QLabel(u"side"_s), 340);
    columns.show(); // a hidden widget gets its resize events only when shown
    columns.resize(820, 400);
    EXPECT_TRUE(columns.sideBySide());
    // Index 1 is the side column because the main label comes first among the children found;
    // another label inside the columns could shift it. Beside the main column it keeps the 340 it
    // was given, and one pixel below the break it moves to a row of its own and takes the full
    // 819.
    EXPECT_EQ(columns.findChildren<QLabel *>().at(1)->geometry().width(), 340);
    columns.resize(819, 400);
    EXPECT_FALSE(columns.sideBySide());
    EXPECT_EQ(columns.findChildren<QLabel *>().at(1)->geometry().width(), 819);
}

TEST_F(DeskKitTest, PageHeaderWrapsActionsOnANarrowPage)
{
    DeskPage bare(u"Home"_s, std::nullopt, {}, new QWidget, false);
    // With no actions there is nothing to wrap, so even 300 pixels count as enough.
    EXPECT_TRUE(bare.header()->actionsBesideTitle(300));

    const QList<QWidget *> actions{new DeskButton(
                                       u"New schedule"_s, MaterialIcons::add, []() {}, std::nullopt, std::nullopt, 36),
        new DeskButton(
            u"Templates"_s, std::nullopt, []() {}, std::nullopt, std::nullopt, 36)};
    DeskPage page(u"A rather long page title"_s, u"Subtitle"_s, actions, new QWidget, true);
    EXPECT_TRUE(page.header()->actionsBesideTitle(1200));
    EXPECT_FALSE(page.header()->actionsBesideTitle(400));
    // The same content has to ask for more height once the actions take a row under the title.
    EXPECT_GT(page.header()->heightForWidth(400), page.header()->heightForWidth(1200));
}

// A page narrower than its header's one run, over a body that leaves no height to spare: the
// header stays as tall as its wrapped actions need, whether the page scrolls or not, and after the
// page has been wide first.
TEST_F(DeskKitTest, PageHeaderKeepsItsWrappedActionsWholeOnANarrowPage)
{
    for (const bool scrollable : {true, false}) {
        SCOPED_TRACE(scrollable ? "scrollable" : "fixed");
        auto *body = new QWidget;
        // Against a page 430 high, 900 makes the body scroll, while 300 leaves too little for a
        // wrapped header if the layout goes by the height of its one-row form.
        body->setMinimumHeight(scrollable ? 900 : 300);
        const QList<QWidget *> actions{
            new DeskButton(
                u"New schedule"_s, MaterialIcons::add, []() {}, std::nullopt, std::nullopt, 44),
            new DeskButton(
                u"Templates"_s, std::nullopt, []() {}, std::nullopt, std::nullopt, 44)};
        DeskPage page(u"Schedule"_s, u"Sessions that start on their own, like an alarm."_s, actions, body, scrollable);
        page.resize(1200, 430);
        page.show();
        // Lets pending layout requests run, so that the first narrow width below really follows a
        // settled wide layout.
        QCoreApplication::processEvents();
        // Ends on 520 again straight after 1200, since a height kept from the wide layout would be
        // too small there.
        for (const int width : {520, 470, 1200, 520}) {
            page.resize(width, 430);
            QCoreApplication::processEvents();
            DeskPageHeader *header = page.header();
            EXPECT_GE(header->height(), header->heightForWidth(header->width())) << width;
            // An action's geometry is in its parent's coordinates, so comparing it with the
            // header's height holds while the actions are direct children of the header.
            for (const QWidget *action : actions)
                EXPECT_LE(action->geometry().bottom(), header->height()) << width;
            // Both points are mapped to the page, as the body and the actions have different
            // parents; the body has to start at or below the last action's lower edge.
            EXPECT_GE(body->mapTo(&page, QPoint(0, 0)).y(),
                actions.last()->mapTo(&page, QPoint(0, actions.last()->height())).y())
                << width;
        }
        // A page that sets its own title: the actions move under a longer one.
        page.resize(700, 430);
        QCoreApplication::processEvents();
        // Shows that the actions still fit beside the short title at 700, so that the later move
        // is due to the new title and not to the width.
        ASSERT_TRUE(page.header()->actionsBesideTitle(700));
        page.header()->setTitle(u"A much longer title for this page"_s);
        QCoreApplication::processEvents();
        EXPECT_FALSE(page.header()->actionsBesideTitle(700));
        const QLabel *title = page.findChild<QLabel *>(u"desk_page_title"_s);
        // The title's lower edge is mapped into the header because the label may sit in a nested
        // widget.
        EXPECT_GE(actions.first()->y(), title->mapTo(page.header(), QPoint(0, title->height())).y());
        EXPECT_LE(actions.last()->geometry().bottom(), page.header()->height());
    }
}

TEST_F(DeskKitTest, PageHeaderKeepsASubtitleLongerThanItsTitleOnOneLine)
{
    DeskPage page(u"Deep work"_s, u"Started 9:00 AM · ends 10:30 AM"_s, {}, new QWidget, false);
    page.resize(1000, 600);
    page.show();
    auto *subtitle = page.findChild<QLabel *>(u"desk_page_subtitle"_s);
    ASSERT_NE(subtitle, nullptr);
    // The subtitle is wider than the short title above it, so a column sized by the title would
    // wrap it. Both the width and the height are checked: less than two line spacings means a
    // single line.
    EXPECT_GE(subtitle->width(), subtitle->fontMetrics().horizontalAdvance(subtitle->text()));
    EXPECT_LT(subtitle->height(), 2 * subtitle->fontMetrics().lineSpacing()) << "the subtitle wrapped";
}

TEST_F(DeskKitTest, CardWithoutTitleShowsOnlyItsChild)
{
    auto *trailing = new QLabel(u"more"_s);
    DeskCard card(new QLabel(u"body"_s), std::nullopt, trailing);
    card.show();
    // The trailing widget belongs to the title's row, so without a title it stays hidden although
    // the card is shown.
    EXPECT_FALSE(trailing->isVisible());
    EXPECT_EQ(KeyCap(u"Esc"_s, false).sizeHint().height(), 21);
}

} // namespace
