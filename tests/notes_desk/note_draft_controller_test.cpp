/*
 * Drives the draft controller with a test clock and checks when it asks for the note and which
 * state it shows. type() changes the note and reports the change; the controller later fetches the
 * note through the callback given in SetUp() and saves it through the notes service. A save is set
 * off by an 800 ms pause, a ceiling of 5 seconds, flush(), dispose() or leaving the foreground.
 * Failures show in state() and lastError() and are not thrown from flush().
 */
#include "state/notes/note_draft_controller.h"

#include "app_lifecycle.h"
#include "notes_service_fixture.h"
#include "services/notes/notes_argument_error.h"
#include "services/notes/notes_state_error.h"

#include <cerrno>
#include <vector>

namespace {

// An editor stand-in: the note it holds now, and when each save asked for it.
class DraftControllerTest : public NotesServiceTest
{
protected:
    void SetUp() override
    {
        NotesServiceTest::SetUp();
        open();
        note = notes->newDraft({.title = QStringLiteral("Plan")});
        draft = std::make_unique<NoteDraftController>(
            [this] {
                // One entry per request for the note, in milliseconds since startMs, so the list
                // tells both how many saves were begun and when.
                snapshotTimes.push_back(clock->monotonicMs() - startMs);
                return note;
            },
            *notes);
        startMs = clock->monotonicMs();
    }
    void TearDown() override
    {
        // The controller refers to the notes service and calls back into the fixture, so it goes
        // first. The lifecycle is one shared object and is put back for the next test.
        draft.reset();
        AppLifecycle::instance().setState(AppLifecycleState::resumed);
        NotesServiceTest::TearDown();
    }

    void type(const QString &text)
    {
        // The text must be in place before changed(), since the controller fetches the note itself
        // and is not handed it.
        note.body = text;
        draft->changed();
    }
    bool onDisk() const { return QFile::exists(notePath(note.id)); }

    Note note;
    std::unique_ptr<NoteDraftController> draft;
    std::vector<qint64> snapshotTimes;
    qint64 startMs = 0;
};

TEST_F(DraftControllerTest, SavesAfterAPauseAndAtMostEveryFiveSeconds)
{
    struct Case
    {
        std::vector<qint64> keystrokes;
        std::vector<qint64> saves;
    };
    std::vector<qint64> steady;
    for (qint64 at = 0; at <= 12'000; at += 600)
        steady.push_back(at);
    // The steady row never pauses for 800 ms, so the ceiling applies: the change at 0 is saved at
    // 5000, and the next unsaved one, at 5400, by 10400. The one at 10800 could wait until 15800,
    // but typing stops at 12000 and the pause ends at 12800. In the last row each keystroke
    // restarts the pause, giving 1400 + 800 = 2200.
    for (const Case &row : {Case{steady, {5000, 10'400, 12'800}}, Case{{0}, {800}}, Case{{0, 700, 1400}, {2200}}}) {
        snapshotTimes.clear();
        startMs = clock->monotonicMs();
        qint64 at = 0;
        for (qint64 keystroke : row.keystrokes) {
            clock->advance(keystroke - at);
            at = keystroke;
            type(QStringLiteral("text at %1").arg(keystroke));
        }
        clock->advance(3000);
        EXPECT_EQ(snapshotTimes, row.saves) << row.keystrokes.size() << " keystrokes";
        awaitOrFail(draft->flush());
    }
}

TEST_F(DraftControllerTest, OneChangeGoesSavingThenSaved)
{
    std::vector<DraftSaveState> states;
    QObject::connect(
        draft.get(), &NoteDraftController::stateChanged, draft.get(), [&] { states.push_back(draft->state()); });
    type(QStringLiteral("milk"));
    // One millisecond short of the pause: typing alone changes no state.
    clock->advance(799);
    EXPECT_TRUE(states.empty());
    clock->advance(1);
    ASSERT_TRUE(waitUntil([&] { return draft->state() == DraftSaveState::saved; }));
    EXPECT_EQ(states, (std::vector{DraftSaveState::saving, DraftSaveState::saved}));
    EXPECT_FALSE(draft->dirty());
    reopen();
    EXPECT_EQ(notes->noteById(note.id)->body, QStringLiteral("milk"));
}

TEST_F(DraftControllerTest, EmptyNewNoteIsNeverWritten)
{
    // With neither title nor body, the pause, flush() and dispose() each leave the note unwritten.
    note.title.clear();
    draft->changed();
    clock->advance(1000);
    awaitOrFail(draft->flush());
    draft->changed();
    draft->dispose();
    QCoreApplication::processEvents();
    EXPECT_EQ(draft->state(), DraftSaveState::idle);
    EXPECT_FALSE(notes->noteById(note.id));
    EXPECT_FALSE(onDisk());
}

TEST_F(DraftControllerTest, FlushWithNothingPendingAsksNothing)
{
    awaitOrFail(draft->flush());
    EXPECT_TRUE(snapshotTimes.empty());
    EXPECT_EQ(draft->state(), DraftSaveState::idle);
}

TEST_F(DraftControllerTest, FlushWaitsForEveryAttemptStartedBeforeIt)
{
    type(QStringLiteral("first"));
    clock->advance(800); // the first attempt is not awaited
    type(QStringLiteral("second"));
    awaitOrFail(draft->flush());
    EXPECT_EQ(draft->savesInFlight(), 0);
    EXPECT_EQ(draft->state(), DraftSaveState::saved);
    // One request came from the pause and one from flush().
    EXPECT_EQ(snapshotTimes.size(), 2u);
    reopen();
    EXPECT_EQ(notes->noteById(note.id)->body, QStringLiteral("second"));
}

TEST_F(DraftControllerTest, FullDiskKeepsTheChangePendingUntilItIsOnDisk)
{
    type(QStringLiteral("kept"));
    awaitOrFail(draft->flush());
    failWrites(ENOSPC);
    type(QStringLiteral("kept and more"));
    awaitOrFail(draft->flush());
    EXPECT_EQ(draft->state(), DraftSaveState::storageFull);
    EXPECT_TRUE(draft->dirty());
    EXPECT_TRUE(draft->lastError());
    // Nothing newer than the failed content: still not on disk, so still not saved.
    awaitOrFail(draft->flush());
    EXPECT_EQ(draft->state(), DraftSaveState::storageFull);
    stopFailing();
    // Nothing was typed since the failure; flush() tries again because the change is still
    // pending.
    awaitOrFail(draft->flush());
    EXPECT_EQ(draft->state(), DraftSaveState::saved);
    EXPECT_FALSE(draft->lastError());
    reopen();
    EXPECT_EQ(notes->noteById(note.id)->body, QStringLiteral("kept and more"));
}

TEST_F(DraftControllerTest, TooLongIsAnErrorOfItsOwn)
{
    // One character above the limit gives error, not storageFull, and flush() itself still ends
    // normally.
    type(QString(NotesService::maxBodyLength + 1, QLatin1Char('a')));
    awaitOrFail(draft->flush());
    EXPECT_EQ(draft->state(), DraftSaveState::error);
    EXPECT_THROW(std::rethrow_exception(draft->lastError()), NotesArgumentError);
    EXPECT_TRUE(loggedStartingWith(QStringLiteral("[NoteDraftController] save failed: ")));
}

TEST_F(DraftControllerTest, StoreNotReadyIsRetriedByTheNextChange)
{
    awaitOk(notes->close());
    type(QStringLiteral("early"));
    awaitOrFail(draft->flush());
    EXPECT_EQ(draft->state(), DraftSaveState::error);
    EXPECT_TRUE(draft->dirty());
    EXPECT_THROW(std::rethrow_exception(draft->lastError()), NotesStateError);
    open();
    type(QStringLiteral("early and later"));
    clock->advance(800);
    ASSERT_TRUE(waitUntil([&] { return draft->state() == DraftSaveState::saved; }));
    EXPECT_TRUE(onDisk());
}

TEST_F(DraftControllerTest, StopEndsSavingForGood)
{
    type(QStringLiteral("dropped"));
    draft->stop();
    type(QStringLiteral("dropped again"));
    // Longer than both the pause and the ceiling, so a timer left running would have fired.
    clock->advance(6000);
    awaitOrFail(draft->flush());
    AppLifecycle::instance().setState(AppLifecycleState::inactive);
    draft->dispose();
    EXPECT_TRUE(snapshotTimes.empty());
    EXPECT_FALSE(onDisk());
}

TEST_F(DraftControllerTest, DisposeSavesOnceAndPublishesNothing)
{
    type(QStringLiteral("last words"));
    int published = 0;
    QObject::connect(draft.get(), &NoteDraftController::stateChanged, draft.get(), [&] { ++published; });
    draft->dispose();
    draft->dispose();
    draft.reset(); // the save goes on without its controller
    EXPECT_EQ(snapshotTimes.size(), 1u);
    EXPECT_EQ(published, 0);
    ASSERT_TRUE(waitUntil([&] { return onDisk(); }));
    awaitOk(notes->flush());
    reopen();
    EXPECT_EQ(notes->noteById(note.id)->body, QStringLiteral("last words"));
}

TEST_F(DraftControllerTest, LeavingTheForegroundSavesAtOnce)
{
    for (auto state : {AppLifecycleState::inactive, AppLifecycleState::hidden, AppLifecycleState::detached}) {
        // Starts each pass in the foreground, so that the next setState() is a real change.
        AppLifecycle::instance().setState(AppLifecycleState::resumed);
        snapshotTimes.clear();
        type(QStringLiteral("away %1").arg(int(state)));
        AppLifecycle::instance().setState(state);
        // The clock has not moved since the change, so the request was made within setState(). The
        // 6 seconds that follow show that no timed save comes after it.
        EXPECT_EQ(snapshotTimes.size(), 1u) << int(state);
        AppLifecycle::instance().setState(AppLifecycleState::resumed);
        clock->advance(6000);
        EXPECT_EQ(snapshotTimes.size(), 1u) << int(state);
        awaitOrFail(draft->flush());
    }
    EXPECT_EQ(notes->noteById(note.id)->body, QStringLiteral("away 4"));
}

} // namespace
