/*
 * Plays the daily word puzzle through its page and checks the run behind it, the toasts, the score
 * and what is stored. A test of the page sets the day first, because the day picks the puzzle and
 * its word order, then opens the page from the registry and waits for its stored day to load.
 * Guesses go in as button presses, while page->run() tells which words belong together and what
 * came of the guess. Toasts and fades move with the manual clock, whereas the finished view waits
 * for writes to the settings store.
 */
#include "campaign_fixture.h"

#include "await.h"
#include "clock.h"
#include "clock_timer.h"
#include "games/views/connections/connections_game.h"
#include "games/views/connections/connections_registration.h"
#include "games/views/game_kit/game_fade.h"
#include "games/views/game_kit/game_registry.h"
#include "material_names.h"
#include "services/cognitive_engine.h"
#include "state/vorez_controller.h"
#include "storage/settings_store.h"
#include "widgets/glyph_icon.h"

#include <QClipboard>
#include <QGuiApplication>
#include <QPointer>
#include <QPushButton>

using namespace Qt::StringLiterals;

namespace {

class ConnectionsGameTest : public CampaignFixture
{
protected:
    void SetUp() override
    {
        CampaignFixture::SetUp();
        // The base TearDown() clears the registry, so each test has to register the game again.
        registerConnectionsGame();
    }

    void setDay(const QDate &date) { clock->set(QDateTime(date, QTime(10, 0))); }

    // Opens the page as the hub's daily puzzle card does and lets its stored day load.
    ConnectionsGame *open()
    {
        GameParams params;
        params.controller = &controller();
        auto *page
            = qobject_cast<ConnectionsGame *>(GameRegistry::create(CognitiveGameType::stellwickConnections, params));
        navigator->pushRoute(RouteKind::page, page);
        // The page is still loading straight after the push; its stored day arrives through the
        // event loop, so no test may press a word before settle().
        EXPECT_TRUE(page->isLoading());
        settle();
        EXPECT_FALSE(page->isLoading());
        return page;
    }
    void close(ConnectionsGame *page)
    {
        // settle() may delete the page, so a caller must not use its pointer after close().
        navigator->removeRoute(navigator->routeOf(page));
        settle();
    }
    void tap(const QString &word) { press(u"connections_word_"_s + word); }
    // Words stay selected after a wrong guess and a fifth is refused, so press
    // connections_deselect before guessing other words.
    void guess(const QStringList &words)
    {
        for (const QString &word : words)
            tap(word);
        press(u"connections_submit"_s);
    }
    // The index is the group's place in the stored puzzle, 0 to 3, not the order in which it was
    // found.
    QStringList group(const ConnectionsGame *page, int index) const
    {
        return page->run().puzzle().groups.at(std::size_t(index)).words;
    }
    // The run is over as soon as the last guess is in, but the page counts as finished later, once
    // the writes are done; wait here before reading the finished view or the store.
    void awaitFinished(const ConnectionsGame *page)
    {
        ASSERT_TRUE(waitUntil([page] { return page->isFinished(); }));
    }
};

TEST_F(ConnectionsGameTest, TheDayPicksThePuzzleAndItsOrder)
{
    setDay(QDate(2026, 12, 13));
    ConnectionsGame *page = open();
    EXPECT_EQ(page->run().key(), u"2026-12-13"_s);
    // The expected indexes fit the days since 1970-01-01 taken modulo 12: this date is day 20800,
    // which leaves 4, and its puzzle number 800 is that day less 20000.
    EXPECT_EQ(page->run().puzzleIndex(), 4);
    EXPECT_EQ(textOf(u"connections_title"_s), u"L10 • STELLWICK CONNECTIONS"_s);
    EXPECT_EQ(textOf(u"connections_number"_s), u"Daily puzzle #800"_s);
    EXPECT_EQ(textOf(u"connections_heading"_s), u"Find 4 groups of 4"_s);
    const QStringList firstOrder = page->run().board();
    QStringList words = firstOrder;
    words.sort();
    EXPECT_EQ(words,
        QStringList({u"BISHOP"_s, u"CORTEX"_s, u"DOZE"_s, u"DREAM"_s, u"DRONE"_s, u"HIVE"_s, u"HONEY"_s, u"KING"_s,
            u"LOBE"_s, u"NAP"_s, u"NEURON"_s, u"QUEEN"_s, u"ROOK"_s, u"SNOOZE"_s, u"SYNAPSE"_s, u"WORKER"_s}));
    // A guess made and the page left: nothing is stored, and the order comes back the same.
    guess(group(page, 0).mid(0, 2) + group(page, 1).mid(0, 2));
    close(page);
    EXPECT_FALSE(SettingsStore::instance().contains(ConnectionsGame::lastPlayedKey));
    EXPECT_EQ(open()->run().board(), firstOrder);

    setDay(QDate(2024, 10, 4));
    EXPECT_EQ(ConnectionsRun(Clock::today()).puzzleNumber(), 0);
    EXPECT_EQ(ConnectionsRun(Clock::today()).puzzleIndex(), 8);
    // The key has no leading zeros, so 5 January gives 2026-1-5; padding it would no longer match
    // a day already stored.
    EXPECT_EQ(ConnectionsRun::todayKey(QDate(2026, 1, 5)), u"2026-1-5"_s);
    EXPECT_EQ(ConnectionsRun::dayNumber(QDate(1969, 12, 31)), -1);
    // Before 1970 the day number is negative and the index has to wrap into range: -1 gives 11.
    EXPECT_EQ(ConnectionsRun(QDate(1969, 12, 31)).puzzleIndex(), 11);
}

TEST_F(ConnectionsGameTest, TheToastFadesInAndOutWithItsWords)
{
    setDay(QDate(2026, 12, 13));
    ConnectionsGame *page = open();
    // The fade is read from the alpha of the label's text colour. At alpha 0 the label can still
    // hold words, so text and opacity are checked apart.
    const auto opacity
        = [&] { return find<QLabel>(u"connections_toast"_s)->palette().color(QPalette::WindowText).alphaF(); };
    // A double keeps 80 / fade below from being a whole-number division.
    const double fade = ConnectionsGame::toastFadeMs;
    guess(group(page, 0).mid(0, 2) + group(page, 1).mid(0, 2));
    EXPECT_EQ(textOf(u"connections_toast"_s), u"Not a group"_s);
    EXPECT_EQ(opacity(), 0);
    EXPECT_EQ(page->toastFade().ticker().interval(), GameFade::tickMs);
    advance(5 * GameFade::tickMs);
    EXPECT_NEAR(opacity(), 80 / fade, 0.01);
    advance(ConnectionsGame::toastFadeMs - 5 * GameFade::tickMs);
    EXPECT_EQ(opacity(), 1);
    EXPECT_FALSE(page->toastFade().isRunning());

    // Cleared, the toast keeps its words while it fades out, then shows nothing.
    advance(ConnectionsGame::toastMs - ConnectionsGame::toastFadeMs);
    // The fade-in is part of the toast's time, so exactly toastMs after the guess the fade-out has
    // just begun.
    EXPECT_TRUE(page->toastFade().isRunning());
    advance(5 * GameFade::tickMs);
    EXPECT_EQ(textOf(u"connections_toast"_s), u"Not a group"_s);
    EXPECT_NEAR(opacity(), 1 - 80 / fade, 0.01);
    advance(ConnectionsGame::toastFadeMs - 5 * GameFade::tickMs);
    EXPECT_EQ(textOf(u"connections_toast"_s), QString());
    EXPECT_EQ(opacity(), 0);

    // A new toast in the middle of a fade-out turns back from where the fade is.
    press(u"connections_submit"_s);
    // The same four words count as a second mistake, and its toast is now 80 ms into its fade-out.
    advance(ConnectionsGame::toastMs + 5 * GameFade::tickMs);
    const double shown = opacity();
    EXPECT_GT(shown, 0);
    EXPECT_LT(shown, 1);
    press(u"connections_deselect"_s);
    // This is the third mistake; a fourth would end the run.
    guess(group(page, 0).mid(0, 3) + group(page, 1).mid(0, 1));
    EXPECT_EQ(textOf(u"connections_toast"_s), u"One away…"_s);
    // The clock has not moved since the guess, so the new toast starts at exactly the opacity the
    // old one had.
    EXPECT_EQ(opacity(), shown);
    advance(ConnectionsGame::toastFadeMs);
    EXPECT_EQ(opacity(), 1);
}

TEST_F(ConnectionsGameTest, WrongGuessesKeepTheSelectionAndCostAMistake)
{
    setDay(QDate(2026, 12, 13));
    ConnectionsGame *page = open();
    const QStringList sleep = group(page, 0);
    const QStringList brain = group(page, 1);
    EXPECT_FALSE(find<QAbstractButton>(u"connections_submit"_s)->isEnabled());
    EXPECT_FALSE(find<QAbstractButton>(u"connections_deselect"_s)->isEnabled());
    for (const QString &word : sleep.mid(0, 3) + brain.mid(0, 1))
        tap(word);
    tap(brain.at(1)); // a fifth word is refused
    // press() insists on an enabled button, so the fifth word can be tapped and is turned down by
    // the run, which leaves the selection as it was.
    EXPECT_EQ(page->run().selection(), sleep.mid(0, 3) + brain.mid(0, 1));
    EXPECT_FALSE(find<QAbstractButton>(u"connections_word_"_s + brain.at(1))->isChecked());

    press(u"connections_submit"_s);
    EXPECT_EQ(textOf(u"connections_toast"_s), u"One away…"_s);
    EXPECT_EQ(page->run().mistakes(), 1);
    EXPECT_EQ(page->run().selection().size(), 4);
    EXPECT_EQ(textOf(u"connections_mistakes"_s), u"Mistakes left: ●●●○"_s);
    press(u"connections_submit"_s);
    // Sending the same wrong words again costs another mistake.
    EXPECT_EQ(page->run().mistakes(), 2);

    advance(1000);
    press(u"connections_deselect"_s);
    guess(sleep.mid(0, 2) + brain.mid(0, 2));
    EXPECT_EQ(textOf(u"connections_toast"_s), u"Not a group"_s);
    // The first toast's time ends while the second shows: the second stays until its own end.
    advance(400);
    EXPECT_EQ(textOf(u"connections_toast"_s), u"Not a group"_s);
    // The second toast is now 1400 ms old, the age at which the first was already over, and has
    // had a whole fade-out more.
    advance(1000 + ConnectionsGame::toastFadeMs);
    EXPECT_EQ(textOf(u"connections_toast"_s), QString());
    // Each guess is kept as the group indexes of its four words, so three of group 0 and one of
    // group 1 read 0, 0, 0, 1.
    EXPECT_EQ(page->run().guesses(), (QList<QList<int>>{{0, 0, 0, 1}, {0, 0, 0, 1}, {0, 0, 1, 1}}));

    const QStringList before = page->run().board();
    press(u"connections_shuffle"_s);
    QStringList after = page->run().board();
    std::sort(after.begin(), after.end());
    QStringList sorted = before;
    // Sorted copies are compared because a shuffle may by chance return the same order; the check
    // is that no word is lost or doubled.
    std::sort(sorted.begin(), sorted.end());
    EXPECT_EQ(after, sorted);
}

TEST_F(ConnectionsGameTest, ASolveIsSharedStoredAndShownOnASecondVisit)
{
    setDay(QDate(2026, 12, 13));
    const int resultsBefore = int(controller().cognitiveEngine().history().size());
    ConnectionsGame *page = open();
    // Found out of order: rows and squares still follow each group's stored place.
    guess(group(page, 0).mid(0, 3) + group(page, 3).mid(0, 1));
    press(u"connections_deselect"_s);
    for (int index : {2, 0, 3})
        guess(group(page, index));
    // A row's number is its place in the order of finding, while its group property is the place
    // in the puzzle: group 2 was found first and stands in row 0.
    EXPECT_EQ(find(u"connections_row_0"_s)->property("group"), 2);
    EXPECT_EQ(textOf(u"connections_row_name_0"_s), u"BEE WORDS"_s);
    EXPECT_EQ(textOf(u"connections_row_words_0"_s), u"DRONE, WORKER, HIVE, HONEY"_s);
    // Five seconds of play, then the user sets the clock back: the time played still counts.
    clock->advance(5000);
    clock->set(Clock::now().addSecs(-3600));
    guess(group(page, 1));
    // Over at once; the finished view follows the writes.
    EXPECT_TRUE(page->run().isOver());
    EXPECT_FALSE(find<QAbstractButton>(u"connections_submit"_s)->isEnabled());
    awaitFinished(page);
    EXPECT_EQ(textOf(u"connections_heading"_s), u"Today's groups"_s);
    EXPECT_EQ(find(u"connections_row_3"_s)->property("group"), 1);

    const QString share
        = u"Stellwick Connections "
          u"#800\n🟨🟨🟨🟪\n🟦🟦🟦🟦\n🟨🟨🟨🟨\n🟪🟪🟪🟪\n🟩🟩🟩🟩\n"
          "Solved with 1 mistake 🧠"_s;
    EXPECT_EQ(textOf(u"connections_share_text"_s), share);
    EXPECT_EQ(SettingsStore::instance().getString(ConnectionsGame::lastPlayedKey), u"2026-12-13"_s);
    EXPECT_EQ(SettingsStore::instance().getString(ConnectionsGame::shareTextKey), share);
    const QList<CognitiveGameResult> history = controller().cognitiveEngine().history();
    ASSERT_EQ(history.size(), resultsBefore + 1);
    EXPECT_EQ(history.last().score, 950);
    EXPECT_EQ(history.last().xpEarned, 73);
    EXPECT_EQ(history.last().gameCode, u"L10"_s);
    // One wrong guess and four right ones share the 5000 ms, which makes 1000 ms a guess.
    EXPECT_EQ(history.last().meanReactionTimeMs, 5000 / 5);
    EXPECT_EQ(history.last().metrics.at("groupsSolved"), 4);

    // The button carries the share icon of the icon font beside its label.
    const QImage shareIcon = glyphIcon(*materialGlyph(u"share"_s), 18, Qt::white).pixmap(18).toImage();
    EXPECT_TRUE(find<QPushButton>(u"connections_share"_s)->icon().pixmap(18).toImage() == shareIcon);
    press(u"connections_share"_s);
    EXPECT_EQ(QGuiApplication::clipboard()->text(), share);
    EXPECT_EQ(navigator->currentSnackBarText(), ConnectionsGame::copiedNotice);
    close(page);

    open();
    EXPECT_TRUE(find(u"connections_played"_s)->isVisible());
    EXPECT_EQ(textOf(u"connections_played"_s), u"You've played today's puzzle"_s);
    EXPECT_EQ(textOf(u"connections_played_share_text"_s), share);
    EXPECT_TRUE(find(u"connections_played_share"_s)->isVisible());
    EXPECT_TRUE(find<QPushButton>(u"connections_played_share"_s)->icon().pixmap(18).toImage() == shareIcon);
}

TEST_F(ConnectionsGameTest, AFourthMistakeEndsWithTheGroupsFound)
{
    setDay(QDate(2026, 12, 13));
    ConnectionsGame *page = open();
    guess(group(page, 3));
    guess(group(page, 1));
    guess(group(page, 0).mid(0, 2) + group(page, 2).mid(0, 2));
    // guess() sent the wrong four once and they stay selected, so three more presses make the
    // fourth mistake.
    for (int i = 0; i < 3; ++i)
        press(u"connections_submit"_s);
    awaitFinished(page);
    EXPECT_EQ(page->run().found(), 2);
    EXPECT_TRUE(page->run().board().isEmpty() || !find(u"connections_word_"_s + group(page, 0).at(0))->isVisible());
    EXPECT_TRUE(textOf(u"connections_share_text"_s).endsWith(u"\nFound 2/4 groups"_s));
    // Groups 3 and 1 fill the first rows as found; the two missed ones follow in the puzzle's
    // order, 0 and then 2.
    EXPECT_EQ(find(u"connections_row_2"_s)->property("group"), 0);
    EXPECT_EQ(find(u"connections_row_3"_s)->property("group"), 2);
    EXPECT_EQ(controller().cognitiveEngine().history().last().score, 400);

    // A second visit without a stored share text shows neither card nor button.
    awaitOrFail(SettingsStore::instance().remove(ConnectionsGame::shareTextKey));
    close(page);
    open();
    EXPECT_TRUE(find(u"connections_played"_s)->isVisible());
    EXPECT_FALSE(find(u"connections_played_share"_s)->isVisible());
}

TEST_F(ConnectionsGameTest, ScoresAndExperience)
{
    struct Case
    {
        int found;
        int mistakes;
        int score;
        int xp;
    };
    // The experience fits 25 plus a twentieth of the score, rounded: 950 gives 72.5 and so 73, 120
    // gives 31.
    for (const Case &c : {Case{4, 0, 1000, 75}, Case{4, 1, 950, 73}, Case{2, 4, 400, 45}, Case{0, 4, 120, 31}}) {
        SCOPED_TRACE(c.score);
        const int score = ConnectionsRun::scoreOf(c.found, c.mistakes);
        EXPECT_EQ(score, c.score);
        EXPECT_EQ(ConnectionsRun::xpOf(score), c.xp);
    }
    ConnectionsRun run(QDate(2026, 12, 13));
    for (int index = 0; index < 4; ++index) {
        for (const QString &word : run.puzzle().groups.at(std::size_t(index)).words)
            run.toggle(word);
        run.submit();
    }
    run.end();
    EXPECT_TRUE(run.shareText().endsWith(u"\nSolved with 0 mistakes 🧠"_s));
    // 40000 ms over four guesses is 10000 ms each.
    const CognitiveGameResult result = run.result(40000);
    EXPECT_EQ(result.meanReactionTimeMs, 10000);
    EXPECT_EQ(result.accuracy, 1.0);
    EXPECT_EQ(result.difficultyLevel, 8);
}

} // namespace
