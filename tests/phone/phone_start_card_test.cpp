/*
 * Drives the phone's start card from first tap to running session, along with the dialogs, sheets
 * and allow-list screens around it. The tests show the shell, put state in through the controller
 * or storage, press widgets by their key, and then compare the texts on screen with what the
 * controller holds. A state change made directly is followed by settle() before the widgets are
 * read. StartVorezCard::starting() and the gate set through SessionStartGate belong to no single
 * card, so the tests check that the flag is cleared on cancel, success and failure alike.
 */
#include "await.h"
#include "desktop/elided_line.h"
#include "models/quick_start_settings.h"
#include "navigation/navigator.h"
#include "phone_setup_fixture.h"
#include "platform/block_all_offer.h"
#include "screens/allowed_apps/allowed_apps_screen.h"
#include "screens/main_shell.h"
#include "screens/session_setup/select_apps_screen.h"
#include "screens/session_setup/session_start_gate.h"
#include "services/storage_service.h"
#include "state/vorez_controller.h"
#include "ui/app_colors.h"
#include "widgets/allow_apps/allow_apps_sheet.h"
#include "widgets/allow_apps/allow_warning_dialog.h"
#include "widgets/custom_button.h"
#include "widgets/start_vorez/commitment_dialog.h"
#include "widgets/start_vorez/start_length_sheet.h"
#include "widgets/start_vorez/start_vorez_card.h"
#include "widgets/start_vorez/start_vorez_parts.h"
#include "widgets/start_vorez/start_vorez_texts.h"

#include <QLabel>
#include <QSlider>
#include <QTest>
#include <stdexcept>

using namespace Qt::StringLiterals;

namespace {

// Package names come back unchanged in the session's blocked list and in the allow list, while the
// texts on screen use display names such as Instagram or Amazon Shopping.
const QString cardInstagram = u"com.instagram.android"_s;
const QString cardYoutube = u"com.google.android.youtube"_s;
const QString cardAmazon = u"com.amazon.mShop.android.shopping"_s;
const QString cardNews = u"com.nis.app"_s;

// The helpers look their widget up again on each call and keep nothing, so they show the tree as
// it is at that moment. find() is used for the card's own parts, onTop() for what a route above it
// shows.
class PhoneStartCardTest : public PhoneSetupFixture
{
protected:
    StartVorezCard *card() const { return find<StartVorezCard>(u"start_vorez_card"_s); }
    // The shell must be on screen first, because the result of the lookup is used without a check.
    QString mainLabel() const { return find<QAbstractButton>(u"start_vorez_button"_s)->text(); }
    // Chip keys end in the preset's minutes or in "custom": the key "60" looks up start_chip_60.
    StartLengthChip *chip(const QString &key) const { return find<StartLengthChip>(u"start_chip_"_s + key); }
    // Searches the whole navigator tree, so a second dialog hidden behind the first would be
    // counted too.
    QList<CommitmentDialog *> dialogs() const { return navigator->findChildren<CommitmentDialog *>(); }
    // Returns once the value is stored. The card's own update still needs a settle() afterwards.
    static void storeMinutes(int minutes) { awaitOrFail(controller().setQuickStartMinutes(minutes)); }
    static void throwingGate()
    {
        SessionStartGate::setForTests([](VorezController &) -> QCoro::Task<bool> {
            // The co_return below is never reached, but it makes the lambda a coroutine. The
            // exception is therefore held in the task and thrown where the task is awaited, not at
            // the call that creates it.
            throw std::runtime_error("gate broke");
            co_return true;
        });
    }
    QString labelOnTop(const QString &key) const
    {
        // A missing widget and one that is not a QLabel both end up as null here. The returned
        // text then names the key, so the comparison fails with a readable message instead of a
        // crash.
        auto *label = qobject_cast<QLabel *>(onTop<QWidget>(key));
        return label ? label->text() : u"<missing %1>"_s.arg(key);
    }
};

TEST_F(PhoneStartCardTest, PureTexts)
{
    // A part that is zero is left out: 45 has no hours, 120 has no minutes, and 90 shows both.
    for (const auto &[minutes, text] : {std::pair{45, u"45m"_s}, {90, u"1h 30m"_s}, {480, u"8h"_s}, {30, u"30m"_s},
             {60, u"1h"_s}, {120, u"2h"_s}, {1440, u"24h"_s}})
        EXPECT_EQ(StartVorezCard::chipLabel(minutes), text) << minutes;
    // The picker starts at the nearest multiple of five, kept within 5 to 480. So 7 goes down to 5
    // and 8 up to 10, 2 would round to 0 but is raised to 5, and a stored day of 1440 is cut to
    // 480.
    for (const auto &[minutes, start] : {std::pair{25, 25}, {7, 5}, {8, 10}, {1440, 480}, {2, 5}})
        EXPECT_EQ(StartVorezTexts::pickerStart(minutes), start) << minutes;
    // The button spells lengths with "min" and spaces, unlike the chips' "25m", and "app" takes
    // its plural from the count.
    EXPECT_EQ(StartVorezTexts::blockAppsLabel(2, 25), u"Block 2 apps for 25 min"_s);
    EXPECT_EQ(StartVorezTexts::blockAppsLabel(1, 60), u"Block 1 app for 1 h"_s);
    EXPECT_EQ(StartVorezTexts::blockAllLabel(90), u"Block all apps for 1 h 30 min"_s);
    // The first number counts payment apps, the second the user's own. A zero count drops its
    // part, and "and" joins Phone and Camera only when nothing follows them.
    EXPECT_EQ(StartVorezTexts::phoneOnlySubtitle(0, 0), u"Phone and Camera"_s);
    EXPECT_EQ(StartVorezTexts::phoneOnlySubtitle(1, 0), u"Phone, Camera, 1 pay app"_s);
    EXPECT_EQ(StartVorezTexts::phoneOnlySubtitle(2, 1), u"Phone, Camera, 2 pay apps, 1 of yours"_s);
    EXPECT_EQ(StartVorezTexts::phoneOnlySubtitle(0, 3), u"Phone, Camera, 3 of yours"_s);
    // Up to two names are written out and the rest become a number: five apps give two names and
    // +3.
    EXPECT_EQ(StartVorezTexts::appsRowSubtitle({u"A"_s}), u"A"_s);
    EXPECT_EQ(StartVorezTexts::appsRowSubtitle({u"A"_s, u"B"_s}), u"A, B"_s);
    EXPECT_EQ(StartVorezTexts::appsRowSubtitle({u"A"_s, u"B"_s, u"C"_s, u"D"_s, u"E"_s}), u"A, B +3"_s);
    EXPECT_EQ(StartVorezTexts::appsRowTitle(1), u"1 app blocked"_s);
    // The dashes are 5 on, 4 off in pixels, the pattern counting pen widths.
    const QPen pen = DashedBox::outlinePen(Qt::gray);
    // Stops here on a wrong size, because the at() calls below need both entries. Multiplying by
    // the pen's width turns the pattern back into pixels, so the check does not depend on how
    // thick the pen is.
    ASSERT_EQ(pen.dashPattern().size(), 2);
    EXPECT_DOUBLE_EQ(pen.dashPattern().at(0) * pen.widthF(), 5.0);
    EXPECT_DOUBLE_EQ(pen.dashPattern().at(1) * pen.widthF(), 4.0);
}

TEST_F(PhoneStartCardTest, WithoutAppsTheCardOpensTheSetup)
{
    showPhoneShell();
    ASSERT_NE(card(), nullptr);
    // No app has been blocked in this test, which is what selects the empty flavour.
    EXPECT_EQ(card()->flavour(), StartVorezCard::Flavour::empty);
    EXPECT_TRUE(find(u"start_apps_empty"_s)->isVisible());
    // The chips are hidden rather than absent: the lookup has to return a widget for isVisible()
    // to be asked.
    EXPECT_FALSE(chip(u"30"_s)->isVisible());
    EXPECT_FALSE(find(u"start_more_options"_s)->isVisible());
    EXPECT_EQ(mainLabel(), u"Choose apps to block"_s);
    // The same button that opens the commitment dialog elsewhere leads to the app selection here,
    // as there is nothing to block yet.
    press(u"start_vorez_button"_s);
    EXPECT_NE(qobject_cast<SelectAppsScreen *>(topContent()), nullptr);
}

TEST_F(PhoneStartCardTest, TwoAppsWithTheDefaultLength)
{
    showPhoneShell();
    block({cardInstagram, cardYoutube});
    settle();
    EXPECT_EQ(card()->flavour(), StartVorezCard::Flavour::apps);
    EXPECT_EQ(mainLabel(), u"Block 2 apps for 25 min"_s);
    // The default of 25 minutes equals none of the presets, so the custom chip is the selected one
    // and carries the length and the pencil. Choosing 60 below hands the selection to that preset,
    // and the custom chip falls back to its plain "Custom".
    for (const QString &preset : {u"30"_s, u"60"_s, u"120"_s})
        EXPECT_FALSE(chip(preset)->isSelected()) << preset.toStdString();
    EXPECT_TRUE(chip(u"custom"_s)->isSelected());
    EXPECT_TRUE(chip(u"custom"_s)->hasPencil());
    EXPECT_EQ(chip(u"custom"_s)->text(), u"25m"_s);
    auto *row = find<StartInsetRow>(u"start_apps_row"_s);
    EXPECT_EQ(row->title(), u"2 apps blocked"_s);
    EXPECT_EQ(row->subtitle(), u"Instagram, YouTube"_s);
    EXPECT_EQ(row->tiles().size(), 2);
    EXPECT_EQ(row->strip()->width(), 34 + 22);
    EXPECT_TRUE(find(u"start_more_options"_s)->isVisible());

    press(u"start_chip_60"_s);
    EXPECT_TRUE(chip(u"60"_s)->isSelected());
    EXPECT_EQ(chip(u"custom"_s)->text(), u"Custom"_s);
    EXPECT_FALSE(chip(u"custom"_s)->hasPencil());
    EXPECT_EQ(mainLabel(), u"Block 2 apps for 1 h"_s);

    // These three join the two already blocked, making five. The strip still ends at three tiles,
    // the last one holding +3 for the apps without a tile.
    block({u"com.zhiliaoapp.musically"_s, u"com.reddit.frontpage"_s, u"com.twitter.android"_s});
    settle();
    // The row found before the change is read again, so the card has to update its row in place.
    // Replacing the widget would leave this pointer dangling.
    EXPECT_EQ(row->tiles().size(), 3);
    EXPECT_EQ(row->tiles().last().text, u"+3"_s);
    EXPECT_EQ(row->subtitle(), u"Instagram, YouTube +3"_s);
}

TEST_F(PhoneStartCardTest, AStoredDayLongLengthAndTheCustomPicker)
{
    showPhoneShell();
    block({cardInstagram});
    // A day is longer than the picker can show. The chip still gives the stored 24h, while the
    // picker opens at its upper end, 8 h, as pickerStart() has it.
    storeMinutes(1440);
    settle();
    EXPECT_EQ(chip(u"custom"_s)->text(), u"24h"_s);
    press(u"start_chip_custom"_s);
    auto *shown = qobject_cast<QLabel *>(onTop<QWidget>(u"start_custom_value"_s));
    ASSERT_NE(shown, nullptr);
    EXPECT_EQ(shown->text(), u"8 h"_s);
    auto *slider = onTop<QWidget>(u"start_custom_slider"_s);
    auto *asSlider = qobject_cast<QSlider *>(slider);
    // Both ends are read from the slider itself, so the test does not rely on how positions map to
    // minutes. Going down and up again also proves that the value label follows the slider.
    asSlider->setValue(asSlider->minimum());
    EXPECT_EQ(shown->text(), u"5 min"_s);
    asSlider->setValue(asSlider->maximum());
    // "Done" is what writes the chosen length, and the former 1440 becomes 480 in the stored
    // settings.
    press(u"start_custom_done"_s);
    EXPECT_EQ(controller().quickStartSettings().durationMinutes, 480);
    EXPECT_EQ(chip(u"custom"_s)->text(), u"8h"_s);

    // Dismissed without "Done": nothing changes.
    press(u"start_chip_custom"_s);
    // Moves the slider away from the stored length first. Otherwise a picker that saved on
    // dismissal would store the same 480 and go unnoticed.
    qobject_cast<QSlider *>(onTop<QWidget>(u"start_custom_slider"_s))->setValue(2);
    navigator->maybePop();
    settle();
    EXPECT_EQ(controller().quickStartSettings().durationMinutes, 480);
}

TEST_F(PhoneStartCardTest, TwoQuickTapsGiveOneDialogAndChangeSettingsStartsNothing)
{
    showPhoneShell();
    block({cardInstagram, cardYoutube});
    settle();
    auto *button = find<QAbstractButton>(u"start_vorez_button"_s);
    // The clicks follow each other with no settle() between them, so the second arrives while the
    // first start is still under way and must be dropped.
    button->click();
    button->click();
    settle();
    EXPECT_EQ(dialogs().size(), 1);
    EXPECT_TRUE(StartVorezCard::starting());
    // A tap outside does not close it.
    EXPECT_TRUE(navigator->maybePop());
    settle();
    EXPECT_EQ(dialogs().size(), 1);
    saveScreenshot(*navigator, u"phone_commitment_dialog_dark"_s);

    press(u"commitment_change"_s);
    EXPECT_TRUE(dialogs().isEmpty());
    // Cancelling has to clear the flag as well, or later taps would be taken for a start already
    // under way.
    EXPECT_FALSE(StartVorezCard::starting());
    EXPECT_FALSE(controller().activeSession());

    // Usable again at once; confirming starts the quick start.
    button->click();
    settle();
    ASSERT_EQ(dialogs().size(), 1);
    EXPECT_EQ(labelOnTop(u"commitment_duration"_s), u"25 minutes"_s);
    EXPECT_EQ(labelOnTop(u"commitment_apps"_s), u"2 apps locked"_s);
    EXPECT_EQ(labelOnTop(u"commitment_activity"_s), u"Deep Vorez"_s);
    EXPECT_EQ(onTop<QAbstractButton>(u"commitment_start"_s)->text(), u"START 25 MINUTE VOREZ"_s);
    press(u"commitment_start"_s);
    ASSERT_TRUE(controller().activeSession());
    // QStringList compares order too: the session keeps the apps in the order in which they were
    // blocked.
    EXPECT_EQ(controller().activeSession()->blockedPackageNames, (QStringList{cardInstagram, cardYoutube}));
    // Nothing in this test sets a mode, so force is what a quick start uses by default.
    EXPECT_EQ(controller().activeSession()->mode, VorezMode::force);
    EXPECT_EQ(controller().activeSession()->durationMinutes, 25);
    EXPECT_FALSE(StartVorezCard::starting());

    // A running session: a tap does nothing.
    card()->refresh();
    // Awaiting startApps() directly, not tapping the button, makes sure the whole task has ended
    // before the dialogs are counted.
    awaitOrFail(card()->startApps());
    EXPECT_TRUE(dialogs().isEmpty());
}

TEST_F(PhoneStartCardTest, CommitmentTexts)
{
    // Half past eleven at night plus 120 minutes passes midnight. The text gives only the time,
    // 1:30 AM, with no hint of the next day.
    clock->set(QDateTime(QDate(2025, 3, 3), QTime(23, 30)));
    EXPECT_EQ(CommitmentDialog::unlocksAt(120), u"1:30 AM"_s);
    // A topic, when there is one, replaces the activity's general name, as Rust does here. Without
    // one the text comes from the type, and silentVorez shares "Deep Vorez" with the quick start's
    // own summary.
    EXPECT_EQ(CommitmentDialog::activityText(VorezActivityType::aiLearning, std::nullopt), u"Interactive Learning"_s);
    EXPECT_EQ(CommitmentDialog::activityText(VorezActivityType::aiLearning, u"Rust"_s), u"Rust"_s);
    EXPECT_EQ(CommitmentDialog::activityText(VorezActivityType::brainTraining, std::nullopt), u"Brain Training"_s);
    EXPECT_EQ(CommitmentDialog::activityText(VorezActivityType::silentVorez, std::nullopt), u"Deep Vorez"_s);

    showPhoneShell();
    // The line-break checks below hold only at this width, so another width ends the test at once.
    ASSERT_EQ(navigator->width(), 400);
    // The first pair covers the singular and a label on one line, the second the plural and a
    // label that wraps.
    for (const auto &[apps, minutes] : {std::pair{1, 5}, {12, 120}}) {
        // The test never deletes the dialog. Each round pops it at the end, so that the next
        // round's lookups find its own dialog on top.
        navigator->pushRoute(
            RouteKind::dialog, new CommitmentDialog(minutes, apps, VorezActivityType::deepWork, std::nullopt, {}));
        settle();
        EXPECT_EQ(labelOnTop(u"commitment_apps"_s), apps == 1 ? u"1 app locked"_s : u"12 apps locked"_s);
        // The summary stays in minutes even for whole hours: 120 reads "120 minutes", not "2
        // hours".
        EXPECT_EQ(labelOnTop(u"commitment_duration"_s), u"%1 minutes"_s.arg(minutes));
        EXPECT_EQ(onTop<QAbstractButton>(u"commitment_start"_s)->text(), u"START %1 MINUTE VOREZ"_s.arg(minutes));
        EXPECT_TRUE(onTop(u"commitment_notice"_s)->isVisible());

        // At a phone's width the longer label takes a second line and the card makes room for it,
        // with "Change Settings" still whole below.
        auto *start = onTop<CustomButton>(u"commitment_start"_s);
        auto *change = onTop<QAbstractButton>(u"commitment_change"_s);
        // The height the label needs at the width it really has. More than the minimum hint's
        // height means the text wrapped, which must hold for 120 minutes and not for 5.
        const int needed = start->heightForWidth(start->width());
        EXPECT_EQ(needed > start->minimumSizeHint().height(), minutes == 120) << minutes;
        EXPECT_GE(start->height(), needed);
        EXPECT_GE(change->width(), change->sizeHint().width());
        // Both rectangles are in the parent's coordinates, so their bottom edges can be compared
        // without mapping.
        EXPECT_LE(change->geometry().bottom(), change->parentWidget()->contentsRect().bottom());
        if (minutes == 120) {
            for (const bool dark : {true, false}) {
                // The theme is shared by the whole application. This loop ends on light, but only
                // in the last pair, so both pairs are measured under the theme the test began
                // with.
                AppColors::setDark(dark);
                settle();
                saveScreenshot(*navigator, dark ? u"phone_commitment_long_dark"_s : u"phone_commitment_long_light"_s);
            }
        }
        navigator->pop();
        settle();
    }
}

// The summary's dividers show on its sunken fill in both themes.
TEST_F(PhoneStartCardTest, TheCommitmentSummaryStaysWholeAndDividedInTheSmallestWindow)
{
    showPhoneShell();
    navigator->resize(760, 560);
    navigator->pushRoute(
        RouteKind::dialog, new CommitmentDialog(25, 3, VorezActivityType::aiLearning, u"System Design"_s, {}));
    for (const bool dark : {false, true}) {
        AppColors::setDark(dark);
        settle();
        for (const QString &key :
            {u"commitment_duration"_s, u"commitment_unlocks_at"_s, u"commitment_apps"_s, u"commitment_activity"_s}) {
            auto *value = onTop<QLabel>(key);
            ASSERT_NE(value, nullptr) << key.toStdString();
            // A layout short of room gives a label less than its size hint and cuts the text.
            // Comparing the two catches that without looking at pixels.
            EXPECT_GE(value->height(), value->sizeHint().height()) << key.toStdString();
            // The label beside it, and the row around both, keep their room too.
            QWidget *row = value->parentWidget();
            EXPECT_GE(row->height(), row->sizeHint().height()) << key.toStdString();
        }
        const QList<QWidget *> dividers = navigator->findChildren<QWidget *>(u"commitment_divider"_s);
        // Four rows have three gaps. A divider too many, say after the last row, would fail here.
        ASSERT_EQ(dividers.size(), 3);
        // One picture serves all dividers of a theme. The mapped points are widget coordinates,
        // which match image pixels at a device pixel ratio of 1.
        const QImage picture = navigator->grab().toImage();
        for (QWidget *divider : dividers) {
            // At the row's left margin, clear of its label: the line, and the fill a few pixels above.
            const QPoint line = divider->mapTo(navigator.get(), QPoint(6, 0));
            EXPECT_NE(picture.pixel(line), picture.pixel(line - QPoint(0, 4))) << (dark ? "dark" : "light");
        }
        saveScreenshot(*navigator, dark ? u"phone_commitment_760x560_dark"_s : u"phone_commitment_760x560_light"_s);
    }
}

TEST_F(PhoneStartCardTest, TheNoExitNoticeShowsForAStandardQuickStartToo)
{
    showPhoneShell();
    block({cardInstagram});
    // Moves the quick start away from its default force mode, so a notice tied to that mode would
    // be missing below.
    awaitOrFail(controller().updateQuickStart(std::nullopt, VorezMode::normal));
    settle();
    press(u"start_vorez_button"_s);
    ASSERT_EQ(dialogs().size(), 1);
    EXPECT_TRUE(onTop(u"commitment_notice"_s)->isVisible());
    press(u"commitment_start"_s);
    ASSERT_TRUE(controller().activeSession());
    // The session takes the stored mode: confirming the dialog does not turn it into force.
    EXPECT_EQ(controller().activeSession()->mode, VorezMode::normal);
}

TEST_F(PhoneStartCardTest, AFailedQuickStartIsLoggedAndTheCardCanBeUsedAgain)
{
    showPhoneShell();
    block({cardInstagram});
    settle();
    // The gate is reached only after the commitment is confirmed, so the dialog still opens and
    // its start button is what brings up the error.
    throwingGate();
    press(u"start_vorez_button"_s);
    press(u"commitment_start"_s);
    // The exception ends inside the card, and its what() text closes the log line.
    EXPECT_TRUE(logged(u"[StartVorezCard] start failed: gate broke"_s));
    EXPECT_FALSE(StartVorezCard::starting());
    EXPECT_FALSE(controller().activeSession());
    EXPECT_TRUE(dialogs().isEmpty());

    // An empty function takes the throwing gate's place. The dialog opening again then shows that
    // the failed start left nothing locked.
    SessionStartGate::setForTests({});
    press(u"start_vorez_button"_s);
    EXPECT_EQ(dialogs().size(), 1);
}

TEST_F(PhoneStartCardTest, BlockAllOfferedShowsEssentialsAndAFailedStartIsLogged)
{
    // Set before the shell is built. With block-all on offer the card takes the phoneOnly flavour
    // even though no app is blocked, where it would otherwise be empty.
    BlockAllOffer::setForTests(true);
    // The reply has to be in place before the app resumes below, as that is when it is asked for.
    // Its two payment entries become "2 pay apps" in the row.
    phone->answer(u"getEssentialApps"_s,
        EncodableMap{{u"phone"_s, EncodableMap{{u"packageName"_s, u"com.phone"_s}, {u"name"_s, u"Phone"_s}}},
            {u"payments"_s,
                EncodableList{EncodableMap{{u"packageName"_s, u"com.pay.one"_s}, {u"name"_s, u"PayOne"_s}},
                    EncodableMap{{u"packageName"_s, u"com.pay.two"_s}, {u"name"_s, u"PayTwo"_s}}}}});
    // The single saved package is the "1 of yours" in the subtitle.
    showPhoneShell([](StorageService &storage) { awaitOrFail(storage.savePhoneOnlyAllowed({cardNews})); });
    storeMinutes(90);
    // The phone form reads the essential apps when it comes back to the foreground.
    AppLifecycle::instance().setState(AppLifecycleState::paused);
    AppLifecycle::instance().setState(AppLifecycleState::resumed);
    settle();
    EXPECT_EQ(card()->flavour(), StartVorezCard::Flavour::phoneOnly);
    auto *row = find<StartInsetRow>(u"phone_only_row"_s);
    EXPECT_EQ(row->subtitle(), u"Phone, Camera, 2 pay apps, 1 of yours"_s);
    EXPECT_EQ(row->tiles().size(), 3);
    EXPECT_TRUE(find(u"phone_only_strict_note"_s)->isVisible());
    EXPECT_FALSE(find(u"start_more_options"_s)->isVisible());
    EXPECT_EQ(mainLabel(), u"Block all apps for 1 h 30 min"_s);
    saveScreenshot(*navigator, u"phone_home_block_all_dark"_s);

    throwingGate();
    press(u"start_vorez_button"_s);
    // Block-all has a confirm button of its own, yet it meets the same gate and leaves the same
    // log line and cleared flag as a quick start with chosen apps.
    press(u"phone_only_confirm"_s);
    EXPECT_TRUE(logged(u"[StartVorezCard] start failed: gate broke"_s));
    EXPECT_FALSE(StartVorezCard::starting());
    EXPECT_FALSE(controller().activeSession());

    press(u"phone_only_view_apps"_s);
    EXPECT_NE(qobject_cast<AllowedAppsScreen *>(topContent()), nullptr);
}

TEST_F(PhoneStartCardTest, AllowedAppsWithAnUnknownPackageAndDuringABlockAllSession)
{
    showPhoneShell([](StorageService &storage) {
        // The second package is not among the known apps, so it has no display name to show.
        awaitOrFail(storage.savePhoneOnlyAllowed({cardNews, u"org.gone.app"_s}));
    });
    navigator->pushRoute(RouteKind::page, new AllowedAppsScreen(controller()));
    settle();
    auto *screen = qobject_cast<AllowedAppsScreen *>(topContent());
    EXPECT_EQ(screen->yourAppsTitle(), u"Your apps · 2"_s);
    // No essential apps are answered in this test, so the payments title has no count and a
    // placeholder takes the place of the rows.
    EXPECT_EQ(screen->paymentsTitle(), u"Payment apps"_s);
    EXPECT_NE(onTop(u"allowed_apps_no_payments"_s), nullptr);
    auto *gone = onTop(u"allowed_app_org.gone.app"_s);
    ASSERT_NE(gone, nullptr);
    // The package name stands in for the missing name, both in the row and in the snack bar
    // further down.
    EXPECT_EQ(gone->findChild<ElidedLine *>(u"allowed_row_name"_s)->text(), u"org.gone.app"_s);
    EXPECT_NE(onTop(u"allowed_apps_add"_s), nullptr);
    saveScreenshot(*navigator, u"phone_allowed_apps_dark"_s);

    // Started through the controller while the screen is already open, so the screen has to follow
    // the session by itself.
    awaitOrFail(controller().startPhoneOnlyMode(30));
    settle();
    // During the session the list can shrink but not grow: the add button is gone, while the
    // remove button still works.
    EXPECT_EQ(onTop(u"allowed_apps_add"_s), nullptr);
    EXPECT_TRUE(onTop(u"allowed_apps_locked_note"_s)->isVisible());
    press(u"allowed_app_remove_org.gone.app"_s);
    EXPECT_EQ(controller().phoneOnlyAllowedPackages(), QStringList{cardNews});
    EXPECT_EQ(screen->yourAppsTitle(), u"Your apps · 1"_s);
    EXPECT_EQ(navigator->currentSnackBarText(), u"org.gone.app is blocked again when you block all apps"_s);
}

TEST_F(PhoneStartCardTest, AnEmptyAllowListOffersToAddApps)
{
    showPhoneShell();
    navigator->pushRoute(RouteKind::page, new AllowedAppsScreen(controller()));
    settle();
    auto *screen = qobject_cast<AllowedAppsScreen *>(topContent());
    // An empty list drops the count from the title instead of showing a zero.
    EXPECT_EQ(screen->yourAppsTitle(), u"Your apps"_s);
    EXPECT_NE(onTop(u"allowed_apps_none_yours"_s), nullptr);
    press(u"allowed_apps_add"_s);
    auto *sheet = qobject_cast<AllowAppsSheet *>(topContent());
    ASSERT_NE(sheet, nullptr);
    auto *confirm = onTop<QAbstractButton>(u"allow_apps_confirm"_s);
    EXPECT_EQ(confirm->text(), u"Pick an app"_s);
    // With nothing ticked the button asks for a choice and cannot be pressed, so an empty
    // selection is never confirmed.
    EXPECT_FALSE(confirm->isEnabled());
}

TEST_F(PhoneStartCardTest, KeepingADistractionBlockedAddsOnlyTheOtherApp)
{
    showPhoneShell();
    navigator->pushRoute(RouteKind::page, new AllowedAppsScreen(controller()));
    settle();
    press(u"allowed_apps_add"_s);
    auto *sheet = qobject_cast<AllowAppsSheet *>(topContent());
    ASSERT_NE(sheet, nullptr);
    press(u"allow_apps_app_"_s + cardInstagram);
    press(u"allow_apps_app_"_s + cardAmazon);
    // The selection follows the order of the taps.
    EXPECT_EQ(sheet->selection(), (QStringList{cardInstagram, cardAmazon}));
    EXPECT_EQ(onTop<QAbstractButton>(u"allow_apps_confirm"_s)->text(), u"Keep 2 apps open"_s);
    press(u"allow_apps_confirm"_s);
    // Only Instagram is named, as Amazon Shopping does not count as a distraction, and the wording
    // is singular for one app.
    EXPECT_EQ(labelOnTop(u"allow_apps_warning_title"_s), u"Keep Instagram open?"_s);
    EXPECT_EQ(labelOnTop(u"allow_apps_warning_body"_s),
        u"Instagram is a common distraction. While everything else is blocked, it would stay open."_s);
    EXPECT_EQ(onTop<QAbstractButton>(u"allow_apps_keep_blocked"_s)->text(), u"Keep it blocked"_s);
    press(u"allow_apps_keep_blocked"_s);
    // Refusing drops only the app that was warned about. The rest of the selection is saved
    // without another tap on confirm.
    EXPECT_EQ(controller().phoneOnlyAllowedPackages(), QStringList{cardAmazon});
    EXPECT_EQ(navigator->currentSnackBarText(), u"Amazon Shopping will stay open when you block all apps"_s);
    // Null here means that the sheet has left the tree, not merely that it is hidden.
    EXPECT_EQ(navigator->findChild<AllowAppsSheet *>(), nullptr);
    auto *screen = qobject_cast<AllowedAppsScreen *>(topContent());
    ASSERT_NE(screen, nullptr);
    EXPECT_EQ(screen->yourAppsTitle(), u"Your apps · 1"_s);
}

TEST_F(PhoneStartCardTest, ThreeAppsAreNamedAsTheFirstAndAMore)
{
    const QList<AppInfo> apps{{.id = u"a"_s, .name = u"Notes"_s, .packageName = u"a.app"_s, .category = u"Tools"_s},
        {.id = u"b"_s, .name = u"Maps"_s, .packageName = u"b.app"_s, .category = u"Travel"_s},
        {.id = u"c"_s, .name = u"Bank"_s, .packageName = u"c.app"_s, .category = u"Finance"_s}};
    showPhoneShell([&apps](StorageService &storage) { awaitOrFail(storage.saveApps(apps)); });
    EXPECT_EQ(AllowAppsSheet::names(apps, {u"a.app"_s}), u"Notes"_s);
    // A package missing from the list is named by its package name.
    EXPECT_EQ(AllowAppsSheet::names(apps, {u"a.app"_s, u"x.app"_s}), u"Notes and x.app"_s);
    // For two names the text turns plural: "are", "distractions" and "they".
    EXPECT_EQ(AllowWarningDialog::body(u"Notes and Maps"_s, false),
        u"Notes and Maps are common distractions. While everything else is blocked, they would stay open."_s);
    navigator->pushRoute(RouteKind::page, new AllowedAppsScreen(controller()));
    settle();
    press(u"allowed_apps_add"_s);
    auto *sheet = qobject_cast<AllowAppsSheet *>(topContent());
    ASSERT_NE(sheet, nullptr);
    // Candidates are sorted by name, Bank, Maps, Notes, which is the reverse of the order they
    // were saved in.
    EXPECT_EQ(sheet->candidates(), (QStringList{u"c.app"_s, u"b.app"_s, u"a.app"_s}));
    // Ticked, unticked and ticked again: it goes to the end.
    for (const QString &package : {u"a.app"_s, u"b.app"_s, u"a.app"_s, u"c.app"_s, u"a.app"_s})
        press(u"allow_apps_app_"_s + package);
    // Step by step the selection is a; a, b; b; b, c; b, c, a. Unticking forgets the old place.
    EXPECT_EQ(sheet->selection(), (QStringList{u"b.app"_s, u"c.app"_s, u"a.app"_s}));
    press(u"allow_apps_confirm"_s);
    // The first selected app is named and the others are counted. None of the three is a known
    // distraction, so confirming leads here with no warning in between.
    EXPECT_EQ(navigator->currentSnackBarText(), u"Maps and 2 more will stay open when you block all apps"_s);
}

} // namespace
