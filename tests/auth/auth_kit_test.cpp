/*
 * Checks the small widgets of the account screens one at a time, with no navigator or back end. A
 * test drives a widget through its setters, the clipboard or simulated keys and clicks, then reads
 * back the look, text or colour it reports. Tests about time move the test clock by hand instead
 * of sleeping, so each step lands on an exact millisecond. Where the look depends on keyboard
 * focus, the test first shows a window and waits until it is active.
 */
#include "games/views/game_kit/game_fade.h"
#include "screens/auth/password_strength_meter.h"
#include "test_environment.h"
#include "ui/app_colors.h"
#include "widgets/auth/auth_code_boxes.h"
#include "widgets/auth/auth_page_body.h"
#include "widgets/auth/auth_primary_button.h"
#include "widgets/auth/auth_resend_row.h"
#include "widgets/auth/auth_social_button.h"
#include "widgets/auth/auth_style.h"
#include "widgets/auth/auth_text_field.h"
#include "widgets/auth/phone_number_box.h"
#include "widgets/auth/resend_cooldown.h"
#include "widgets/auth/step_bars.h"

#include <functional>
#include <QApplication>
#include <QClipboard>
#include <QGraphicsEffect>
#include <QImage>
#include <QLabel>
#include <QLayout>
#include <QLineEdit>
#include <QPushButton>
#include <QScrollBar>
#include <QTest>

using namespace Qt::StringLiterals;

namespace {

class AuthKitTest : public TestEnvironment
{
protected:
    // The dark setting outlives a test, and PrimaryButtonLooks can leave it light, so it is put
    // back before the base class cleans up.
    void TearDown() override
    {
        AppColors::setDark(true);
        TestEnvironment::TearDown();
    }
};

TEST_F(AuthKitTest, PrimaryButtonLooks)
{
    int taps = 0;
    AuthPrimaryButton button(u"Sign in"_s);
    // No action has been set yet, and that alone gives the disabled look; setOnPressed further
    // down turns it into the enabled one.
    EXPECT_EQ(button.look(), AuthPrimaryButton::Look::disabled);
    EXPECT_FALSE(button.hasGlow());
    for (const bool dark : {true, false}) {
        AppColors::setDark(dark);
        EXPECT_EQ(button.fillColor(), AuthColors::disabledBg());
        EXPECT_EQ(button.textColor(), AuthColors::muted());
    }
    // The loop ended with dark off, so this fixed value is the light mode's colour.
    EXPECT_EQ(AuthColors::disabledBg(), QColor::fromRgba(0xFFCBD5E1));

    button.setOnPressed([&taps]() { ++taps; });
    EXPECT_EQ(button.look(), AuthPrimaryButton::Look::enabled);
    EXPECT_TRUE(button.hasGlow());
    button.click();
    EXPECT_EQ(taps, 1);

    // Loading ignores taps and stays blue, with or without an action.
    for (const bool withAction : {true, false}) {
        // The second round passes an empty function, which would otherwise give the disabled look;
        // loading has to win over it. The count stays at 1, from the click before the loop.
        button.setOnPressed(withAction ? std::function<void()>([&taps]() { ++taps; }) : std::function<void()>());
        button.setLoading(true);
        EXPECT_EQ(button.look(), AuthPrimaryButton::Look::loading);
        EXPECT_EQ(button.fillColor(), QColor::fromRgba(AuthColors::primary));
        EXPECT_FALSE(button.hasGlow());
        button.click();
        QTest::mouseClick(&button, Qt::LeftButton);
        EXPECT_EQ(taps, 1);
        button.setLoading(false);
    }
}

TEST_F(AuthKitTest, CodeBoxesKeepTheFirstSixDigitsOfAPaste)
{
    AuthCodeBoxes boxes(u"code"_s, u"6-digit email code"_s);
    boxes.resize(400, 60);
    boxes.show();
    QStringList seen;
    QObject::connect(&boxes, &AuthCodeBoxes::changed, [&seen](const QString &code) { seen.append(code); });
    // Each pair is the pasted text and the code that should remain. The first holds seven digits
    // between letters, so 7 is dropped; "code: 42" leaves a code of two digits, and "letters"
    // leaves none.
    const std::vector<std::pair<QString, QString>> pastes{
        {u"a1b2c3d4e5f6g7"_s, u"123456"_s},
        {u"123-456"_s, u"123456"_s},
        {u"12345678"_s, u"123456"_s},
        {u"code: 42"_s, u"42"_s},
        {u"letters"_s, QString()},
    };
    for (const auto &[pasted, kept] : pastes) {
        // Gives each paste all six places. It also matters for the last pair: after 42, an empty
        // code must have been reported by the clear or by the paste.
        boxes.clear();
        QApplication::clipboard()->setText(pasted);
        boxes.field()->paste();
        EXPECT_EQ(boxes.code(), kept) << pasted.toStdString();
        EXPECT_EQ(seen.last(), kept) << pasted.toStdString();
    }
    // Typing: letters are dropped as they arrive and a seventh digit is refused.
    boxes.clear();
    boxes.field()->setFocus();
    // The digits arrive as 9 8 7 6 5 4 3 2 1; the first six stay, and 3, 2 and 1 are refused.
    QTest::keyClicks(boxes.field(), u"9x8y7654321"_s);
    EXPECT_EQ(boxes.code(), u"987654"_s);
}

TEST_F(AuthKitTest, CodeBoxesActiveBoxFollowsTextFocusAndError)
{
    QWidget window;
    auto *boxes = new AuthCodeBoxes(u"code"_s, u"6-digit email code"_s, &window);
    auto *other = new QLineEdit(&window);
    other->move(0, 80);
    window.show();
    QApplication::setActiveWindow(&window);
    // A widget has keyboard focus only in the active window, and the active box depends on that
    // focus, so the checks below mean nothing before this.
    ASSERT_TRUE(QTest::qWaitForWindowActive(&window));
    boxes->resize(400, 60);
    boxes->field()->setFocus();
    QTest::keyClicks(boxes->field(), u"12"_s);
    // Boxes count from 0: "12" fills boxes 0 and 1, and box 2 is the one that takes the next
    // digit.
    EXPECT_TRUE(boxes->box(1).filled);
    EXPECT_FALSE(boxes->box(2).filled);
    EXPECT_TRUE(boxes->box(2).active);
    EXPECT_FALSE(boxes->box(1).active);
    QTest::keyClicks(boxes->field(), u"3456"_s);
    for (int i = 0; i < 6; ++i)
        EXPECT_FALSE(boxes->box(i).active) << "six digits leave no active box";
    // Five digits remain, so the last box, index 5, waits for input again.
    boxes->field()->backspace();
    EXPECT_TRUE(boxes->box(5).active);
    boxes->setHasError(true);
    EXPECT_FALSE(boxes->box(5).active) << "an error shows no active box even with focus";
    boxes->setHasError(false);
    // Still five digits and no error, so only the lost focus can make the box inactive.
    other->setFocus();
    EXPECT_FALSE(boxes->box(5).active);
}

// The boxes draw the one caret, in the box that takes the next digit. The see-through field
// under them draws none of its own: shown at full strength, it still shows no caret.
TEST_F(AuthKitTest, CodeBoxesShowOneCaret)
{
    QWidget window;
    auto *boxes = new AuthCodeBoxes(u"code"_s, u"6-digit email code"_s, &window);
    window.show();
    QApplication::setActiveWindow(&window);
    ASSERT_TRUE(QTest::qWaitForWindowActive(&window));
    boxes->resize(400, 60);
    boxes->field()->setFocus();
    QTest::keyClicks(boxes->field(), u"12"_s);
    // The columns holding an upright bar, 12 pixels or more, of the colour.
    const auto bars = [](const QImage &picture, QRgb colour) {
        QList<int> columns;
        for (int x = 0; x < picture.width(); ++x) {
            int run = 0;
            int longest = 0;
            for (int y = 0; y < picture.height(); ++y) {
                // The alpha byte is forced on both sides, so only red, green and blue are
                // compared. A pixel of another colour starts the run again at 0.
                run = (picture.pixel(x, y) | 0xFF000000) == (colour | 0xFF000000) ? run + 1 : 0;
                longest = std::max(longest, run);
            }
            if (longest >= 12)
                columns.append(x);
        }
        return columns;
    };
    const QList<int> painted = bars(boxes->grab().toImage(), AuthColors::link().rgba());
    ASSERT_FALSE(painted.isEmpty());
    // Columns at most 2 apart make one bar up to three pixels wide; a second caret elsewhere would
    // spread them further.
    EXPECT_LE(painted.last() - painted.first(), 2) << "one bar";
    // Six boxes share 400 pixels less five gaps of 10, so each is 350 / 6, about 58.3 wide. The
    // third starts at about 136.7 and its middle is at about 165.8, where the bar must begin, give
    // or take 2.
    const double boxWidth = (400 - 10 * 5) / 6.0;
    EXPECT_NEAR(painted.first(), 2 * (boxWidth + 10) + boxWidth / 2, 2) << "in the third box";

    // Empty, so that no digit's stroke passes for a caret, and in a large face for a tall one.
    boxes->clear();
    // The effect is what makes the field see-through; with it off, a caret of the field's own
    // would show in the grab.
    boxes->field()->graphicsEffect()->setEnabled(false);
    QPalette palette = boxes->field()->palette();
    palette.setColor(QPalette::Text, Qt::black);
    boxes->field()->setPalette(palette);
    QFont large = boxes->field()->font();
    large.setPixelSize(30);
    boxes->field()->setFont(large);
    // A field without focus draws no caret in any case, so the next check proves something only
    // while it has focus.
    ASSERT_TRUE(boxes->field()->hasFocus());
    EXPECT_TRUE(bars(boxes->field()->grab().toImage(), 0xFF000000).isEmpty());
}

TEST_F(AuthKitTest, ResendRowShowsButtonOrCountdown)
{
    AuthResendRow row(u"resend"_s);
    // Each case is the seconds, whether a countdown shows, and its label. Zero and less mean the
    // wait is over; the minutes have no leading zero but the seconds do, so 125 gives 2:05.
    const std::vector<std::tuple<int, bool, QString>> cases{
        {-5, false, QString()},
        {0, false, QString()},
        {1, true, u"0:01"_s},
        {45, true, u"0:45"_s},
        {60, true, u"1:00"_s},
        {125, true, u"2:05"_s},
    };
    for (const auto &[seconds, counting, label] : cases) {
        row.setSecondsLeft(seconds);
        EXPECT_EQ(row.countdownShown(), counting) << seconds;
        // isHidden reads the flag set on the button itself, so this works although the row is
        // never shown.
        EXPECT_EQ(row.button()->isHidden(), counting) << seconds;
        EXPECT_EQ(row.countdownText(), label) << seconds;
    }
    EXPECT_FALSE(row.button()->isEnabled()) << "without an action the button is disabled";
    int resent = 0;
    row.setOnResend([&resent]() { ++resent; });
    // The last case left the row counting at 2:05 with its button hidden. click() needs the button
    // to be enabled, not visible, so this tests the action alone.
    row.button()->click();
    EXPECT_EQ(resent, 1);
}

TEST_F(AuthKitTest, BusyResendRowAndSocialButtonIgnoreTaps)
{
    AuthResendRow row(u"resend"_s);
    int resent = 0;
    row.setOnResend([&resent]() { ++resent; });
    row.show();
    row.setBusy(true);
    EXPECT_FALSE(row.button()->isEnabled());
    EXPECT_TRUE(row.button()->icon().isNull()) << "a ring stands where the icon was";
    // Lost, as the button is disabled while busy; the final count of 1 comes from the click after
    // setBusy(false).
    row.button()->click();
    row.setBusy(false);
    EXPECT_TRUE(row.button()->isEnabled());
    EXPECT_FALSE(row.button()->icon().isNull());
    row.button()->click();
    EXPECT_EQ(resent, 1);

    AuthSocialButton google(
        AuthSocialButton::Look::white, AuthIcons::accountCircle, u"Google"_s, u"Continue with Google"_s);
    int taps = 0;
    QObject::connect(&google, &QAbstractButton::clicked, [&taps]() { ++taps; });
    google.setBusy(true);
    // A real mouse event is sent, and the count comes from the clicked signal, so a busy button
    // must not emit it at all.
    QTest::mouseClick(&google, Qt::LeftButton);
    EXPECT_EQ(taps, 0);
    google.setBusy(false);
    QTest::mouseClick(&google, Qt::LeftButton);
    EXPECT_EQ(taps, 1);
}

TEST_F(AuthKitTest, PhoneNumberBoxKeepsDigitsAndFollowsItsCountry)
{
    PhoneNumberBox box(u"country"_s, u"number"_s);
    box.resize(400, 58);
    box.show();
    QStringList seen;
    QObject::connect(&box, &PhoneNumberBox::changed, [&seen](const QString &text) { seen.append(text); });
    // Punctuation, spaces and letters go and the digits keep their order, so the 9 after "ext."
    // joins the number. The last paste has 20 digits and is cut to the first 14.
    const std::vector<std::pair<QString, QString>> pastes{
        {u"+91 98765-43210"_s, u"919876543210"_s},
        {u"(030) 1234 5678 ext. 9"_s, u"030123456789"_s},
        {u"12345678901234567890"_s, u"12345678901234"_s},
    };
    for (const auto &[pasted, kept] : pastes) {
        box.field()->clear();
        QApplication::clipboard()->setText(pasted);
        box.field()->paste();
        EXPECT_EQ(box.text(), kept) << pasted.toStdString();
        EXPECT_EQ(seen.last(), kept) << pasted.toStdString();
    }
    // India brings a sample number as the hint, while the United States gets the general wording;
    // the button's spoken name follows the country in both cases.
    const std::vector<std::tuple<QString, QString, QString>> countries{
        {u"IN"_s, u"98765 43210"_s, u"Country: India +91. Change country"_s},
        {u"US"_s, u"Phone number"_s, u"Country: United States +1. Change country"_s},
    };
    for (const auto &[iso, hint, name] : countries) {
        box.setCountry(Country::byIso(iso));
        EXPECT_EQ(box.field()->placeholderText(), hint);
        EXPECT_EQ(box.countryButton()->accessibleName(), name);
    }
    box.setCountryEnabled(false);
    int taps = 0;
    QObject::connect(&box, &PhoneNumberBox::countryTapped, [&taps]() { ++taps; });
    // With the country switched off, a click on its button must not reach the box's countryTapped
    // signal.
    QTest::mouseClick(box.countryButton(), Qt::LeftButton);
    EXPECT_EQ(taps, 0);
}

TEST_F(AuthKitTest, CooldownCountsByTheClock)
{
    ResendCooldown cooldown;
    QList<int> seen;
    QObject::connect(&cooldown, &ResendCooldown::changed, [&seen](int left) { seen.append(left); });
    cooldown.start(3);
    EXPECT_TRUE(cooldown.running());
    // One millisecond short of a full second: 2001 ms remain, which round up to 3. The next
    // millisecond leaves exactly 2000, so 2 shows.
    clock->advance(999);
    cooldown.tick();
    EXPECT_EQ(cooldown.secondsLeft(), 3);
    clock->advance(1);
    cooldown.tick();
    EXPECT_EQ(cooldown.secondsLeft(), 2);
    // One tick after a long gap goes straight to 0 and not below, since the value comes from the
    // clock and not from the number of ticks.
    clock->advance(10'000);
    cooldown.tick();
    EXPECT_EQ(cooldown.secondsLeft(), 0);
    EXPECT_FALSE(cooldown.running());
    // Starting reports 3 at once. The tick at 999 ms changed nothing and so reported nothing, and
    // the jump skips 1.
    EXPECT_EQ(seen, (QList<int>{3, 2, 0}));
    // A cooldown that has run out can be started again with another length.
    cooldown.start(60);
    EXPECT_EQ(cooldown.secondsLeft(), 60);
}

TEST_F(AuthKitTest, StepBarsColourStepsBeforeTheCurrent)
{
    // The arguments are the current step, the number of steps and the width of a bar. A bar is
    // blue when its index is below the current step, so 0 colours none and 3 of 3 colours them
    // all.
    StepBars none(0, 3, 32);
    StepBars all(3, 3, 32);
    StepBars first(1, 2, 22);
    for (int i = 0; i < 3; ++i) {
        EXPECT_EQ(none.barColor(i), AuthColors::emptyBorder());
        EXPECT_EQ(all.barColor(i), QColor::fromRgba(AuthColors::primary));
    }
    EXPECT_EQ(first.barColor(0), QColor::fromRgba(AuthColors::primary));
    EXPECT_EQ(first.barColor(1), AuthColors::emptyBorder());
    EXPECT_EQ(first.accessibleName(), u"Step 1 of 2"_s);
    // Two bars of 22 take 44 of the 50 pixels, which leaves 6 for the gap.
    EXPECT_EQ(first.sizeHint(), QSize(50, 5));
}

TEST_F(AuthKitTest, BoxesBarsAndMeterChangeOverTheirTimesOnTheClock)
{
    QWidget window;
    auto *boxes = new AuthCodeBoxes(u"code"_s, u"6-digit email code"_s, &window);
    auto *bars = new StepBars(1, 2, 22, &window);
    auto *meter = new PasswordStrengthMeter(&window);
    window.show();
    QApplication::setActiveWindow(&window);
    ASSERT_TRUE(QTest::qWaitForWindowActive(&window));
    boxes->field()->setFocus();
    // Lets the changes begun by showing and focusing the widgets finish, so that each case starts
    // from a look at rest.
    clock->advance(1000);
    struct Case
    {
        const char *what;
        std::function<void()> change;
        std::function<QColor()> shown;
        QColor from;
        QColor to;
        int ms;
    };
    const QList<Case> cases{
        {"a typed digit fills the active box", [&] { QTest::keyClick(boxes->field(), Qt::Key_1); },
            [&] { return boxes->shownOutline(0); }, QColor::fromRgba(AuthColors::primary), AuthColors::fieldBorder(),
            150},
        {"the next step's bar turns blue", [&] { bars->setCurrent(2); }, [&] { return bars->shownBarColor(1); },
            AuthColors::emptyBorder(), QColor::fromRgba(AuthColors::primary), 250},
        {"a weak password colours the first segment", [&] { meter->setPassword(u"abcdefgh"_s); },
            [&] { return meter->shownSegmentColor(0); }, AppColors::overlay(0.12), QColor::fromRgba(0xFFEF4444), 200},
    };
    // The cases run in order on the same widgets and the same clock, and each is played to its end
    // before the next begins.
    for (const Case &c : cases) {
        SCOPED_TRACE(c.what);
        ASSERT_EQ(c.shown().rgba(), c.from.rgba());
        c.change();
        EXPECT_EQ(c.shown().rgba(), c.from.rgba()) << "the change starts where the look was";
        clock->advance(c.ms / 2);
        // At half the time the colour must be the even mix of both ends, so a change that runs
        // ahead or behind at that point fails.
        EXPECT_EQ(c.shown().rgba(), blendColor(c.from, c.to, 0.5).rgba());
        // Adds the rest rather than a second half, so the total is exactly ms even for an odd
        // duration.
        clock->advance(c.ms - c.ms / 2);
        EXPECT_EQ(c.shown().rgba(), c.to.rgba());
    }
}

TEST_F(AuthKitTest, TextFieldSuggestionsAndCorrection)
{
    // Made with the e-mail keyboard on purpose: the plain e-mail field below keeps its
    // suggestions, so it is the hidden text that turns them off here.
    AuthTextField password({u"Password"_s, {}, AuthKeyboard::email, true});
    EXPECT_FALSE(password.autocorrect());
    EXPECT_FALSE(password.suggestions());
    EXPECT_EQ(password.lineEdit()->echoMode(), QLineEdit::Password);
    EXPECT_TRUE(password.lineEdit()->inputMethodHints().testFlag(Qt::ImhNoPredictiveText));
    AuthTextField name({u"Full name"_s, {}, AuthKeyboard::name, false});
    EXPECT_TRUE(name.autocorrect());
    EXPECT_TRUE(name.suggestions());
    AuthTextField email({u"Email"_s, {}, AuthKeyboard::email, false});
    EXPECT_FALSE(email.autocorrect());
    EXPECT_TRUE(email.suggestions());
    // The echo mode follows the switch on a field that already exists, as a button to show the
    // password needs.
    password.setObscure(false);
    EXPECT_EQ(password.lineEdit()->echoMode(), QLineEdit::Normal);
}

TEST_F(AuthKitTest, PageBodyKeepsTheFooterAtTheBottom)
{
    AuthPageBody body(QMargins(24, 16, 24, 24));
    auto *top = new QLabel(u"top"_s);
    auto *footer = new QPushButton(u"Go"_s);
    footer->setFixedHeight(54);
    body.addChild(top);
    body.addFooter(footer);
    body.resize(400, 800);
    body.show();
    QApplication::processEvents();
    // Maps the footer's lower edge into the page: 800 high less the bottom margin of 24 gives 776.
    EXPECT_EQ(footer->mapTo(body.widget(), QPoint(0, footer->height())).y(), 800 - 24);
    // Taller content: the footer follows it and the page scrolls.
    for (int i = 0; i < 30; ++i) {
        auto *filler = new QLabel(u"line"_s);
        filler->setFixedHeight(40);
        body.addChild(filler);
    }
    // The fillers alone take 30 times 40, or 1200 pixels, more than the 800 in view. The layout is
    // run now, and the events after it let the new height reach the scroll bar before it is read.
    body.widget()->layout()->activate();
    QApplication::processEvents();
    QApplication::processEvents();
    EXPECT_GT(body.widget()->height(), 800);
    EXPECT_GT(body.verticalScrollBar()->maximum(), 0);
}

} // namespace
