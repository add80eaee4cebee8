/*
 * Checks the texts of the dialog that asks before a session starts, and the answer it gives. A
 * coroutine in the fixture shows the dialog and stores the answer when it closes, so a test can
 * act on the open dialog in between. The dialog also follows state outside itself: the end time
 * follows the clock setting of the desktop, and the website warning follows the blocker. Both
 * belong to shared instances, and the fixture resets the blocker around each of its tests.
 */
#include "await.h"
#include "desktop/start_dialog/desktop_start_dialog.h"
#include "desktop/start_dialog/length_label.h"
#include "platform/clock_format.h"
#include "platform/desktop/gnome_clock_format.h"
#include "platform/desktop/website_blocker.h"
#include "platform/platform_caps.h"
#include "private_gnome_settings.h"
#include "road_view_fixture.h"
#include "screenshots.h"
#include "ui/app_colors.h"
#include "widgets/desk/desk_button.h"
#include "widgets/desk/desk_primary_button.h"
#include "widgets/desk/desk_text_label.h"

#include <QLocale>
#include <QTest>

using namespace Qt::StringLiterals;

namespace {

TEST(LengthLabel, WordsMinutesAndHours)
{
    // Hours appear from 60 minutes on, and a part that is zero is left out: 120 gives "2 hr", 121
    // gives "2 hr 1 min". There is no unit above hours, so a full day reads "24 hr".
    const std::pair<int, QString> cases[] = {{5, u"5 min"_s}, {25, u"25 min"_s}, {59, u"59 min"_s}, {60, u"1 hr"_s},
        {90, u"1 hr 30 min"_s}, {120, u"2 hr"_s}, {121, u"2 hr 1 min"_s}, {1440, u"24 hr"_s}};
    for (const auto &[minutes, label] : cases)
        EXPECT_EQ(lengthLabel(minutes), label) << minutes;
}

TEST(StartDialogNames, NamesTwoThenCountsTheRest)
{
    // Up to two names are given in full. From three on, the first two stay and the rest is a
    // number: four names leave 4 - 2 = 2 more.
    const std::pair<QStringList, QString> cases[]
        = {{{}, u"None"_s}, {{u"P"_s}, u"P"_s}, {{u"P"_s, u"Q"_s}, u"P and Q"_s},
            {{u"P"_s, u"Q"_s, u"R"_s}, u"P, Q and 1 more"_s}, {{u"P"_s, u"Q"_s, u"R"_s, u"S"_s}, u"P, Q and 2 more"_s}};
    for (const auto &[names, label] : cases)
        EXPECT_EQ(DesktopStartDialog::namesLabel(names), label) << names.join(u',').toStdString();
}

class StartDialogTest : public RoadViewFixture
{
protected:
    void SetUp() override
    {
        RoadViewFixture::SetUp();
        PlatformCaps::forceFormForTests(PlatformCaps::hostOs());
        // The expected times, such as "12:25 AM", are in the style of this locale. Without it they
        // would depend on the machine.
        QLocale::setDefault(QLocale(QLocale::English, QLocale::UnitedStates));
        // The blocker remembers a refusal even after its domains are cleared, so without a reset
        // one test would show the warning in the next.
        WebsiteBlocker::resetForTests(nullptr);
    }
    void TearDown() override
    {
        // The window goes first, so no dialog that follows the blocker is still alive when the
        // blocker is reset.
        RoadViewFixture::TearDown();
        WebsiteBlocker::resetForTests(nullptr);
    }

    // Opens the dialog; the answer lands in `answer` once it closes.
    DesktopStartDialog *open(int minutes, const QStringList &programs, const QStringList &sites, bool strict)
    {
        // Everything is passed as a parameter instead of captured. Parameters are copied into the
        // coroutine, while captures would live in the lambda, which is gone after this statement
        // although the coroutine is still waiting for the answer.
        asking = std::make_unique<QCoro::Task<void>>(
            [](QWidget *context, std::optional<std::optional<bool>> *out, int minutes, QStringList programs,
                QStringList sites, bool strict) -> QCoro::Task<void> {
                auto shown = DesktopStartDialog::show(context, minutes, programs, sites, strict);
                *out = co_await std::move(shown);
            }(navigator->routes().first()->content(), &answer, minutes, programs, sites, strict));
        // The dialog can be found at once because the coroutine runs up to its first wait before
        // the call above returns. An earlier dialog must be closed and settled first, or this
        // search could return the old one.
        return navigator->findChild<DesktopStartDialog *>(u"desktop_start_dialog"_s);
    }
    static QString text(QWidget *root, const QString &key)
    {
        auto *label = root->findChild<DeskTextLabel *>(key);
        // A missing label gives a text that no expectation matches, so the test fails readably
        // instead of crashing.
        return label ? label->text() : u"<missing>"_s;
    }
    // The rows share one object name, so they are told apart by order: programs, websites, then
    // how the session can be ended.
    static QStringList rowValues(QWidget *root)
    {
        QStringList values;
        for (auto *label : root->findChildren<DeskTextLabel *>(u"start_row_value"_s))
            values.append(label->text());
        return values;
    }

    // The outer optional is empty until the dialog closes. The inner one is true for start, false
    // for cancel and empty when the dialog was dismissed without a choice.
    std::optional<std::optional<bool>> answer;
    std::unique_ptr<QCoro::Task<void>> asking;
};

TEST_F(StartDialogTest, SummarisesLengthEndAndWhatIsBlocked)
{
    // 23:40 plus 45 minutes passes midnight and ends at 00:25 the next day, which the 12-hour
    // clock writes as 12:25.
    clock->set(QDateTime(QDate(2025, 3, 3), QTime(23, 40)));
    DesktopStartDialog *dialog = open(45, {}, {u"youtube.com"_s}, false);
    ASSERT_NE(dialog, nullptr);
    EXPECT_EQ(text(dialog, u"desktop_start_title"_s), u"Start a 45 min session?"_s);
    EXPECT_EQ(text(dialog, u"desktop_start_ends"_s), u"Ends at 12:25 AM"_s);
    EXPECT_EQ(rowValues(dialog), (QStringList{u"None"_s, u"youtube.com"_s, u"With a short puzzle"_s}));
    // Without strict mode the note is not created at all, rather than hidden.
    EXPECT_EQ(dialog->findChild<QWidget *>(u"desktop_start_strict_note"_s), nullptr);
    EXPECT_EQ(dialog->sizeHint().width(), 460);
    // The dialog itself holds the focus, so Enter and Escape reach it without a click first.
    EXPECT_EQ(window->focusWidget(), dialog);
}

TEST_F(StartDialogTest, TheEndTimeFollowsTheDesktopsClockSetting)
{
    const PrivateGnomeSettings settings(tempDir());
    const auto write = [](const QString &value) {
        return PrivateGnomeSettings::write(GnomeClockFormat::schema, GnomeClockFormat::key, value);
    };
    ASSERT_TRUE(write(u"24h"_s));
    // Waits until the setting has been read, so the dialog opens with the 24-hour clock already in
    // force.
    awaitOrFail(ClockFormat::instance().readSystem());
    clock->set(QDateTime(QDate(2025, 3, 3), QTime(23, 40)));
    DesktopStartDialog *dialog = open(45, {}, {}, false);
    ASSERT_NE(dialog, nullptr);
    EXPECT_EQ(text(dialog, u"desktop_start_ends"_s), u"Ends at 00:25"_s);

    ASSERT_TRUE(write(u"12h"_s));
    // Nothing asks for a new reading here: the open dialog has to pick up the change by itself,
    // which takes a moment, hence the wait.
    EXPECT_TRUE(waitUntil([&] { return text(dialog, u"desktop_start_ends"_s) == u"Ends at 12:25 AM"_s; }));
}

TEST_F(StartDialogTest, StrictSessionSaysItCannotEndEarly)
{
    DesktopStartDialog *dialog = open(60, {u"P"_s, u"Q"_s, u"R"_s, u"S"_s}, {}, true);
    ASSERT_NE(dialog, nullptr);
    EXPECT_EQ(text(dialog, u"desktop_start_title"_s), u"Start a 1 hr session?"_s);
    // Strict mode changes the last row from the short puzzle to a plain refusal.
    EXPECT_EQ(rowValues(dialog), (QStringList{u"P, Q and 2 more"_s, u"None"_s, u"Not possible (Strict)"_s}));
    EXPECT_EQ(text(dialog, u"desktop_start_strict_note"_s),
        u"Strict: you can't end the session or quit Stellwick until the timer runs out."_s);
}

TEST_F(StartDialogTest, WebsiteWarningOnlyWithSitesTheBlockerCannotBlock)
{
    // Without proxy access the blocker cannot take websites over.
    DesktopStartDialog *dialog = open(25, {}, {u"a.com"_s}, false);
    auto *link = dialog->findChild<QAbstractButton *>(u"desktop_start_website_warning"_s);
    ASSERT_NE(link, nullptr);
    // No attempt to block has been made yet, so there is nothing to warn about.
    EXPECT_TRUE(link->isHidden());
    // The refusal becomes known while the dialog is open, and the link must appear without the
    // dialog being reopened.
    awaitOrFail(WebsiteBlocker::instance().setDomains({u"a.com"_s}));
    ASSERT_TRUE(WebsiteBlocker::instance().unavailableReason().has_value());
    EXPECT_FALSE(link->isHidden());

    // The link explains itself over the dialog.
    QTest::mouseClick(link, Qt::LeftButton);
    EXPECT_NE(navigator->findChild<QWidget *>(u"websites_unavailable_dialog"_s), nullptr);
    // Closes only the explanation on top; the start dialog below stays and is cancelled next.
    navigator->pop();
    settle();

    QTest::mouseClick(dialog->findChild<DeskButton *>(u"desktop_start_cancel"_s), Qt::LeftButton);
    settle();
    ASSERT_TRUE(answer.has_value());
    EXPECT_EQ(*answer, std::optional(false));

    // An empty site list never shows it.
    DesktopStartDialog *empty = open(25, {u"P"_s}, {}, false);
    // The refusal still stands from above, so it is the empty site list alone that keeps the link
    // hidden.
    EXPECT_TRUE(empty->findChild<QAbstractButton *>(u"desktop_start_website_warning"_s)->isHidden());
}

TEST_F(StartDialogTest, ASessionThatMetTheRefusalWarnsBeforeTheNext)
{
    // A session's websites were refused for want of proxy access, then the session ended.
    awaitOrFail(WebsiteBlocker::instance().setDomains({u"a.com"_s}));
    // Clearing the domains ends the blocking but keeps the reason for the refusal, which is what
    // the next dialog relies on.
    awaitOrFail(WebsiteBlocker::instance().setDomains({}));
    ASSERT_TRUE(WebsiteBlocker::instance().unavailableReason().has_value());

    DesktopStartDialog *dialog = open(25, {}, {u"a.com"_s}, true);
    ASSERT_NE(dialog, nullptr);
    auto *link = dialog->findChild<QAbstractButton *>(u"desktop_start_website_warning"_s);
    ASSERT_NE(link, nullptr);
    // Shown from the start this time, because the reason was known before the dialog opened.
    EXPECT_TRUE(link->isVisible());
    EXPECT_EQ(link->text(), u"Can't be blocked on this computer. Why?"_s);

    // The amber texts (the link, "Not possible (Strict)") read in both themes, at the smallest window.
    window->resize(760, 560);
    navigator->resize(window->size());
    for (const bool dark : {false, true}) {
        // The theme changes under the open dialog, so the pictures also show that its colours
        // follow.
        AppColors::setDark(dark);
        settle();
        saveScreenshot(*window, dark ? u"desktop_start_dialog_warned_dark"_s : u"desktop_start_dialog_warned_light"_s);
    }
}

TEST_F(StartDialogTest, AnswersByKeyAndButton)
{
    struct Case
    {
        const char *name;
        std::function<void(DesktopStartDialog *)> act;
        // Escape expects an empty value, not false: dismissing the dialog is kept apart from
        // choosing Cancel.
        std::optional<bool> expected;
    };
    const Case cases[] = {
        {"Enter", [](DesktopStartDialog *d) { QTest::keyClick(d, Qt::Key_Return); }, true},
        {"keypad Enter", [](DesktopStartDialog *d) { QTest::keyClick(d, Qt::Key_Enter, Qt::KeypadModifier); }, true},
        {"Start session",
            [](DesktopStartDialog *d) {
                QTest::mouseClick(d->findChild<DeskPrimaryButton *>(u"desktop_start_confirm"_s), Qt::LeftButton);
            },
            true},
        {"Cancel",
            [](DesktopStartDialog *d) {
                QTest::mouseClick(d->findChild<DeskButton *>(u"desktop_start_cancel"_s), Qt::LeftButton);
            },
            false},
        {"Escape", [](DesktopStartDialog *d) { QTest::keyClick(d, Qt::Key_Escape); }, std::nullopt},
    };
    for (const Case &c : cases) {
        // Cleared so that the answer of the previous case cannot pass for this one.
        answer.reset();
        DesktopStartDialog *dialog = open(25, {u"P"_s}, {}, false);
        ASSERT_NE(dialog, nullptr) << c.name;
        c.act(dialog);
        // Lets the dialog close and the waiting coroutine store its answer before both are
        // checked.
        settle();
        ASSERT_TRUE(answer.has_value()) << c.name;
        EXPECT_EQ(*answer, c.expected) << c.name;
        // The dialog has to be deleted, not just hidden, or the next case would find this one
        // instead of its own.
        EXPECT_EQ(navigator->findChild<DesktopStartDialog *>(u"desktop_start_dialog"_s), nullptr) << c.name;
    }
}

} // namespace
