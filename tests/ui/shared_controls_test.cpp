/*
 * Exercises small shared widgets directly and the country picker and confirmation dialog through a
 * navigator. The sheet and the dialog follow one pattern: show() hands back a pending result, the
 * test finds the opened widget with top(), acts on it, and then awaits the result. Awaiting
 * earlier would wait for an answer that nobody has given yet. Theme, clock and time format are
 * shared state, so tests that change them depend on these being set back.
 */
#include "await.h"
#include "clock.h"
#include "navigation/phone_nav_bar.h"
#include "navigator_window_fixture.h"
#include "platform/clock_format.h"
#include "screenshots.h"
#include "text_contrast.h"
#include "ui/app_colors.h"
#include "ui/material_icons.h"
#include "widgets/country_picker_sheet.h"
#include "widgets/custom_button.h"
#include "widgets/glass_card.h"
#include "widgets/nav_icon.h"
#include "widgets/phone_only_confirm_dialog.h"
#include "widgets/round_dots.h"

#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTest>

using namespace Qt::StringLiterals;

namespace {

class SharedControlsTest : public NavigatorWindowTest
{
protected:
    void TearDown() override
    {
        // The base class takes its window down first; dark is then restored for the tests that
        // follow.
        NavigatorWindowTest::TearDown();
        AppColors::setDark(true);
    }
};

TEST_F(SharedControlsTest, RoundDotsFillFinishedRoundsAndReadTheRound)
{
    const QColor game(0xFF22C55E);
    // The second argument counts finished rounds and is also the zero-based index of the current
    // one, so 1 reads as "Round 2 of 3".
    RoundDots dots(3, 1, game);
    EXPECT_EQ(dots.accessibleName(), u"Round 2 of 3"_s);
    EXPECT_EQ(dots.lookOf(0).fill, game);
    EXPECT_EQ(dots.lookOf(1).fill.alpha(), 0) << "the current round is ringed only";
    EXPECT_EQ(dots.lookOf(1).ring, game);
    EXPECT_EQ(dots.lookOf(2).ring, QColor::fromRgba(0xFF334155));
    // Three dots of 9 with two gaps of 5 between them make 37 by 9; no gap follows the last dot.
    EXPECT_EQ(dots.sizeHint(), QSize(3 * 9 + 2 * 5, 9));

    // A current value equal to the total lies past the last index. The name has to stop at the
    // total, or it would read "Round 4 of 3".
    dots.setCurrent(3);
    EXPECT_EQ(dots.accessibleName(), u"Round 3 of 3"_s) << "all rounds done reads the last round";
    for (int i = 0; i < 3; ++i)
        EXPECT_EQ(dots.lookOf(i).fill, game) << i;
}

TEST_F(SharedControlsTest, PhoneNavBarLabelsReadInBothThemes)
{
    for (const bool dark : {true, false}) {
        AppColors::setDark(dark);
        PhoneNavBar bar({});
        bar.resize(400, 65);
        // Item 0 is selected, so item 1 below shows the color of an unselected icon.
        bar.setSelectedIndex(0);
        bar.show();
        expectReadableTexts(bar, dark ? u"phone nav bar, dark"_s : u"phone nav bar, light"_s);
        const QColor grey = bar.item(1)->findChild<NavIcon *>()->color();
        if (dark) {
            EXPECT_EQ(grey, QColor::fromRgba(0xFF64748B));
        } else {
            // Darker than the light grey, on its hue, and clearly readable on the white bar.
            EXPECT_NEAR(grey.hslHue(), QColor::fromRgba(0xFF94A3B8).hslHue(), 3);
            EXPECT_LT(grey.lightness(), QColor::fromRgba(0xFF94A3B8).lightness());
            EXPECT_GE(contrastRatio(grey.rgba(), 0xFFFFFFFF), 4.5);
        }
    }
}

TEST_F(SharedControlsTest, CustomButtonWithoutActionLooksTheSame)
{
    int taps = 0;
    CustomButton main(
        u"Continue"_s, [&taps]() { ++taps; }, MaterialIcons::check);
    // An empty callback leaves the button enabled, and its click does nothing. Of the two clicks
    // below, just the one on the other button is counted.
    CustomButton idle(u"Continue"_s, {}, MaterialIcons::check, true);
    main.click();
    idle.click();
    EXPECT_EQ(taps, 1);
    EXPECT_TRUE(idle.isEnabled());
    EXPECT_EQ(main.sizeHint().height(), 54);
    EXPECT_EQ(main.sizePolicy().horizontalPolicy(), QSizePolicy::Expanding);
    EXPECT_EQ(main.contentColor(), QColor(Qt::white));
    // Both buttons are already built, so their content colors have to be worked out again for the
    // new theme: idle turns dark while main stays white.
    AppColors::setDark(false);
    EXPECT_EQ(idle.contentColor(), QColor::fromRgba(0xFF0F172A));
    // The blue gradient stays dark in the light theme, so its label stays white and reads on
    // both of its ends.
    EXPECT_EQ(main.contentColor(), QColor(Qt::white));
    for (const QRgb end : {0xFF1E6BFFu, 0xFF0047D4u})
        EXPECT_GE(contrastRatio(main.contentColor().rgba(), end), 3.0) << std::hex << end;

    // The theme is still light from the switch above, so these are the card's light colors.
    GlassCard card(new QLabel(u"inside"_s), QMargins(20, 20, 20, 20));
    EXPECT_EQ(card.fillColor(), QColor(Qt::white));
    EXPECT_EQ(card.borderPen().color(), QColor(255, 255, 255, 20));
}

TEST_F(SharedControlsTest, CountryPickerFiltersAndGivesTheTappedRow)
{
    // The result stays pending while the test types and taps. It is moved into awaitOrFail only
    // after a row has been clicked.
    auto picked = CountryPickerSheet::show(home, Country::byIso(u"IN"_s));
    auto *sheet = top<CountryPickerSheet>();
    ASSERT_NE(sheet, nullptr);
    EXPECT_EQ(sheet->window()->focusWidget(), sheet->searchField());
    // This is the full list. The same count after the search text is cleared shows that filtering
    // loses no entries.
    EXPECT_EQ(sheet->shownCountries().size(), 129);

    QTest::keyClicks(sheet->searchField(), u"zz"_s);
    EXPECT_TRUE(sheet->shownCountries().isEmpty());
    EXPECT_TRUE(sheet->noMatchShown());
    sheet->searchField()->clear();
    EXPECT_EQ(sheet->shownCountries().size(), 129);
    EXPECT_FALSE(sheet->noMatchShown());

    // The spaces around the code and the plus sign must not prevent the match; one country is
    // left, and its row is the one clicked below.
    QTest::keyClicks(sheet->searchField(), u" +49 "_s);
    ASSERT_EQ(sheet->shownCountries().size(), 1);
    // Lets the pending layout and paint events run, so that the picture shows the filtered list.
    QCoreApplication::processEvents();
    saveScreenshot(*window, u"country_picker_search"_s);
    // Switching the theme while the sheet is open leaves every text readable.
    AppColors::setDark(false);
    QCoreApplication::processEvents();
    saveScreenshot(*window, u"country_picker_search_light"_s);
    auto *row = sheet->findChild<QAbstractButton *>(u"country_DE"_s);
    ASSERT_NE(row, nullptr);
    row->click();
    const std::optional<Country> result = awaitOrFail(std::move(picked));
    ASSERT_TRUE(result.has_value());
    EXPECT_EQ(result->isoCode, u"DE"_s);

    auto dismissed = CountryPickerSheet::show(home, Country::byIso(u"IN"_s));
    // Escape closes the sheet without a choice, which arrives as an empty optional.
    QTest::keyClick(top<CountryPickerSheet>()->searchField(), Qt::Key_Escape);
    EXPECT_EQ(awaitOrFail(std::move(dismissed)), std::nullopt);
}

TEST_F(SharedControlsTest, PhoneOnlyConfirmation)
{
    // At 23:30, 20 minutes lead to 23:50 on the same day and 60 minutes to 00:30 on the next. The
    // label therefore gains " tomorrow" only for the second.
    clock->set(QDateTime(QDate(2026, 3, 10), QTime(23, 30)));
    const QString sameDay = PhoneOnlyConfirmDialog::endLabel(Clock::now().addSecs(20 * 60));
    EXPECT_FALSE(sameDay.endsWith(u" tomorrow"_s)) << sameDay.toStdString();
    const QDateTime end = Clock::now().addSecs(60 * 60);
    EXPECT_EQ(
        PhoneOnlyConfirmDialog::endLabel(end), QLocale().toString(QTime(0, 30), QLocale::ShortFormat) + u" tomorrow"_s);
    ClockFormat::instance().setUses24Hour(true);
    EXPECT_EQ(PhoneOnlyConfirmDialog::endLabel(end), u"00:30 tomorrow"_s);
    // The setting sits in a shared instance, so it is put back before the dialog is opened.
    ClockFormat::instance().setUses24Hour(false);

    // The clock has not moved, so 60 minutes from now is the same moment as end, and the sentence
    // in the dialog can be compared with its label.
    auto started = PhoneOnlyConfirmDialog::show(home, 60);
    auto *dialog = top<PhoneOnlyConfirmDialog>();
    ASSERT_NE(dialog, nullptr);
    bool sentence = false;
    for (const QLabel *label : dialog->findChildren<QLabel *>())
        sentence
            = sentence || label->text().startsWith(u"Until "_s + PhoneOnlyConfirmDialog::endLabel(end) + u", only"_s);
    EXPECT_TRUE(sentence);
    dialog->findChild<QPushButton *>(u"phone_only_confirm"_s)->click();
    EXPECT_TRUE(awaitOrFail(std::move(started)));

    auto cancelled = PhoneOnlyConfirmDialog::show(home, 30);
    top<PhoneOnlyConfirmDialog>()->findChild<QPushButton *>(u"phone_only_cancel"_s)->click();
    EXPECT_FALSE(awaitOrFail(std::move(cancelled)));

    auto outside = PhoneOnlyConfirmDialog::show(home, 30);
    // The point lies in the corner of the route's layer, away from the dialog.
    QTest::mouseClick(navigator->topRoute()->layer(), Qt::LeftButton, {}, QPoint(3, 3));
    EXPECT_FALSE(awaitOrFail(std::move(outside))) << "tapping outside is the same as Cancel";
}

} // namespace
