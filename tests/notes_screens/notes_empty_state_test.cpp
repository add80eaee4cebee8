/*
 * Builds the empty state and the notice banner directly, without a screen around them, and checks
 * their geometry, icon pixels and colours. The widgets are sized from their own heightForWidth at
 * 360, so the expected positions follow from fixed gaps between the parts and not from absolute
 * coordinates. The theme is shared by all the tests here, so those that depend on it set it before
 * building their widget.
 */
#include "test_environment.h"
#include "ui/app_colors.h"
#include "widgets/notes/notes_empty_state.h"
#include "widgets/notes/notes_notice_banner.h"

#include <QAbstractButton>
#include <QLabel>
#include <QPixmap>

using namespace Qt::StringLiterals;

namespace {

class NotesEmptyStateTest : public TestEnvironment
{
protected:
    // The theme is set through a static call and outlives the test's widgets, so dark is put back
    // for whatever runs next.
    void TearDown() override
    {
        AppColors::setDark(true);
        TestEnvironment::TearDown();
    }

    // Laid out at a phone's width, as a list's empty space shows it.
    static void layOut(NotesEmptyState &state)
    {
        // The height is asked for the same width, so the state gets just the height it wants and
        // no spare room shifts its parts.
        state.resize(360, state.heightForWidth(360));
        state.show();
        QCoreApplication::processEvents();
    }
    // Looks for one fully opaque pixel within 2 of the wanted colour on each channel, which leaves
    // out the blended edges of the glyph. For 0xFF0066FF, red 2, green 100, blue 253 passes and
    // red 3 does not. An empty image gives false.
    static bool holdsColour(const QIcon &icon, QRgb colour)
    {
        // The glyph's solid inside, in the icon's sharp form.
        const QImage image = icon.pixmap(36, 36).toImage();
        const QColor wanted = QColor::fromRgba(colour);
        for (int y = 0; y < image.height(); ++y) {
            for (int x = 0; x < image.width(); ++x) {
                const QColor seen = image.pixelColor(x, y);
                if (seen.alpha() == 255 && std::abs(seen.red() - wanted.red()) <= 2
                    && std::abs(seen.green() - wanted.green()) <= 2 && std::abs(seen.blue() - wanted.blue()) <= 2)
                    return true;
            }
        }
        return false;
    }
};

TEST_F(NotesEmptyStateTest, WithoutActionsTheMessageEndsTheStateWithItsOwnPadding)
{
    NotesEmptyState state(0xe26c, u"Nothing here yet"_s, u"Notes you write show here."_s);
    layOut(state);
    const QLabel *message = state.findChild<QLabel *>(u"notes_empty_message"_s);
    // QRect::bottom() is the last row inside, so + 1 gives the first row below: a message 40 high
    // at y 100 has bottom 139 and wants a state 168 high.
    EXPECT_EQ(state.height(), message->geometry().bottom() + 1 + 28) << "no gap is kept for chips";
    EXPECT_TRUE(state.findChildren<QAbstractButton *>().isEmpty());
}

TEST_F(NotesEmptyStateTest, ChipsCarryTheirIconsInTheAccentTwentyBelowTheMessage)
{
    int pressed = 0;
    NotesEmptyState state(0xe26c, u"Nothing here yet"_s, u"Notes you write show here."_s,
        {{0xe145, u"New note"_s, [&pressed] { ++pressed; }}, {0xe2cc, u"New folder"_s, {}}});
    layOut(state);
    const QList<QAbstractButton *> chips = state.findChildren<QAbstractButton *>(u"notes_empty_action"_s);
    ASSERT_EQ(chips.size(), 2);
    const QLabel *message = state.findChild<QLabel *>(u"notes_empty_message"_s);
    for (QAbstractButton *chip : chips) {
        EXPECT_TRUE(holdsColour(chip->icon(), 0xFF0066FF)) << chip->text().toStdString();
        // Mapped to the state, because a chip's own y counts from its direct parent.
        EXPECT_EQ(chip->mapTo(&state, QPoint()).y(), message->geometry().bottom() + 1 + 20);
    }
    const int left = chips.first()->mapTo(&state, QPoint()).x();
    const int right = state.width() - (chips.last()->mapTo(&state, QPoint()).x() + chips.last()->width());
    // An odd remainder can't be halved: chips 201 wide in 360 leave 79 and 80.
    EXPECT_LE(std::abs(left - right), 1) << "the chips' row is centred";
    chips.first()->click();
    EXPECT_EQ(pressed, 1);

    NotesEmptyState amber(0xe26c, u"t"_s, u"m"_s, {{0xe145, u"Go"_s, {}}}, QColor::fromRgba(0xFFF59E0B));
    EXPECT_TRUE(holdsColour(amber.findChild<QAbstractButton *>()->icon(), 0xFFF59E0B));
}

// A list gives its empty state all the room left under its header.
TEST_F(NotesEmptyStateTest, GivenMoreRoomTheBlockStaysWholeAndCentred)
{
    NotesEmptyState state(
        0xe26c, u"Nothing here yet"_s, u"Notes you write show here."_s, {{0xe145, u"New note"_s, {}}});
    state.resize(360, state.heightForWidth(360) + 400);
    state.show();
    QCoreApplication::processEvents();
    const QLabel *title = state.findChild<QLabel *>(u"notes_empty_title"_s);
    const QLabel *message = state.findChild<QLabel *>(u"notes_empty_message"_s);
    const QWidget *chip = state.findChild<QAbstractButton *>(u"notes_empty_action"_s);
    EXPECT_EQ(message->y(), title->geometry().bottom() + 1 + 6);
    const int chipTop = chip->mapTo(&state, QPoint()).y();
    EXPECT_EQ(chipTop, message->geometry().bottom() + 1 + 20);
    // Worked back from the title: a gap of 16, then the circle's 72. With the title at y 300 the
    // circle starts at 212.
    const int circleTop = title->y() - 16 - 72;
    EXPECT_NEAR(circleTop, state.height() - (chipTop + chip->height()), 1);
    // Half of the 400 extra belongs above the block, on top of whatever padding it has there.
    EXPECT_GT(circleTop, 200);
    // The circle is drawn where the block starts, not at the top of the room.
    const QImage picture = state.grab().toImage();
    // x 180 is the middle of the width and circleTop + 36 the middle of the circle; y 40 lies in
    // the free room above, as circleTop is expected to be over 200.
    EXPECT_NE(picture.pixelColor(180, circleTop + 36), picture.pixelColor(180, 40));
}

TEST_F(NotesEmptyStateTest, TextsAndChipsFollowAThemeChangeWhileShown)
{
    AppColors::setDark(true);
    NotesEmptyState state(0xe26c, u"Nothing here yet"_s, u"Notes you write show here."_s, {{0xe145, u"Go"_s, {}}});
    layOut(state);
    const QLabel *title = state.findChild<QLabel *>(u"notes_empty_title"_s);
    const QLabel *message = state.findChild<QLabel *>(u"notes_empty_message"_s);
    const auto *chip = state.findChild<QAbstractButton *>(u"notes_empty_action"_s);
    EXPECT_EQ(title->palette().color(QPalette::WindowText).rgba(), 0xFFFFFFFFU);
    AppColors::setDark(false);
    // Read with no turn of the event loop after the switch, so the labels must have their new
    // colours by the time setDark returns.
    EXPECT_EQ(title->palette().color(QPalette::WindowText).rgba(), 0xFF0F172AU);
    EXPECT_EQ(message->palette().color(QPalette::WindowText).rgba(), 0xFF64748BU);
    EXPECT_TRUE(chip->styleSheet().contains(u"#ffffff"_s)) << chip->styleSheet().toStdString();
    EXPECT_TRUE(chip->styleSheet().contains(u"#e2e8f0"_s));
}

// The close button's cross is grey in either theme, at the icon size, and follows a change of theme
// while shown; a banner without it has no button.
TEST_F(NotesEmptyStateTest, ABannersCloseButtonIsAGreyCross)
{
    AppColors::setDark(true);
    NotesNoticeBanner banner(0xe002, u"2 notes couldn't be read."_s, QColor::fromRgba(0xFFF59E0B), [] {});
    banner.resize(360, banner.heightForWidth(360));
    banner.show();
    QCoreApplication::processEvents();
    auto *dismiss = banner.findChild<QAbstractButton *>(u"notes_banner_dismiss"_s);
    ASSERT_TRUE(dismiss);
    EXPECT_EQ(dismiss->toolTip(), u"Dismiss"_s);
    EXPECT_EQ(dismiss->font().pixelSize(), 18);
    EXPECT_EQ(dismiss->geometry().right() + 1, banner.width() - 4);
    // Dark comes first and is already on; the second pass makes the real switch under the shown
    // banner.
    for (const auto &[dark, grey] : {std::pair{true, 0xFF94A3B8U}, std::pair{false, 0xFF64748BU}}) {
        AppColors::setDark(dark);
        QCoreApplication::processEvents();
        SCOPED_TRACE(dark ? "dark" : "light");
        EXPECT_EQ(dismiss->palette().color(QPalette::ButtonText).rgba(), grey);
    }

    NotesNoticeBanner plain(0xe002, u"The disk is full."_s, QColor::fromRgba(0xFFEF4444));
    EXPECT_FALSE(plain.findChild<QAbstractButton *>(u"notes_banner_dismiss"_s));
}

} // namespace
