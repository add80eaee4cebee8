/*
 * Puts the two session cards straight on the home page and checks how they follow the notes store:
 * when they show, what they count and what a click opens. Notes are added partly through the quick
 * note sheet and partly through the service, and the row texts are expected to change without the
 * card being built anew. Both tests create the card before the store is open, so each also covers
 * the change to a ready store.
 */
#include "notes_screens_fixture.h"

#include "notes_files.h"
#include "screens/notes/capture_thought_card.h"
#include "screens/notes/reflection_prompt_card.h"
#include "widgets/notes/session_notes_row.h"

#include <QFile>
#include <QPlainTextEdit>
#include <QTest>

using namespace Qt::StringLiterals;

namespace {

// Expiry and duration have to agree: 25 * 60'000 gives 1'500'000 ms after the start. Only the id
// differs between the sessions made here.
VorezSession runningSession(const QString &id)
{
    VorezSession session;
    session.id = id;
    session.startedAt = QDateTime(QDate(2026, 3, 3), QTime(9, 0)).toMSecsSinceEpoch();
    session.expiresAt = session.startedAt + 25 * 60'000;
    session.durationMinutes = 25;
    return session;
}

class SessionCardsTest : public NotesScreensTest
{
protected:
    // The first route stays the same while sheets and editors are pushed above it, so it can serve
    // as the parent that owns the cards.
    QWidget *home() const { return navigator->routes().first()->content(); }
    // Stores a note through the service without touching the UI. Trashing comes after the save
    // because it looks the note up by its id.
    void parkFor(const VorezSession &session, NoteOrigin origin, bool trash = false)
    {
        Note note = notes->newDraft(
            {.body = u"thought"_s, .origin = origin, .session = NoteSessionLink::fromSession(session)});
        awaitOk(notes->saveNote(note));
        if (trash)
            awaitOk(notes->trash({note.id}));
    }
};

TEST_F(SessionCardsTest, TheCaptureCardCountsParkedThoughtsAndHidesWhenTheStoreFails)
{
    const VorezSession session = runningSession(u"sess_run"_s);
    auto *card = new CaptureThoughtCard(*notes, session, home());
    card->show();
    auto *row = card->findChild<SessionNotesRow *>(u"capture_thought_card"_s);
    ASSERT_TRUE(row);
    EXPECT_TRUE(card->isVisible()) << "shown while the store is closed";
    EXPECT_EQ(row->title(), u"Capture a thought"_s);
    EXPECT_EQ(row->subtitle(), u"Park it in a note and stay focused"_s);

    // A plain file in the place of the account folder makes opening fail. The test reads that
    // failure from the status, and the card reacts by hiding.
    notes_files::write(accountDir(), "a file where the folder belongs");
    awaitOk(notes->openAccount(u"user@example.com"_s));
    ASSERT_EQ(notes->status(), NotesStatus::error);
    EXPECT_FALSE(card->isVisible());
    // The file has to go first, or open() would run into the same obstacle.
    QFile::remove(accountDir());
    open();
    EXPECT_TRUE(card->isVisible());

    QTest::mouseClick(row, Qt::LeftButton);
    settle();
    ASSERT_TRUE(qobject_cast<QuickNoteSheet *>(topContent()));
    EXPECT_EQ(topText(u"quick-note-heading"_s), u"Capture a thought"_s);
    EXPECT_EQ(top<QPlainTextEdit>(u"quick-note-body"_s)->placeholderText(),
        u"What came up? Write it down and get back to vorez."_s);
    QTest::keyClicks(top<QPlainTextEdit>(u"quick-note-body"_s), u"email Kim"_s);
    QTest::keyClick(top<QPlainTextEdit>(u"quick-note-body"_s), Qt::Key_Return, Qt::ControlModifier);
    // Back to one route means that the sheet has closed, so the note is saved and the row can be
    // read.
    spinUntil([this] { return navigator->routes().size() == 1; });
    EXPECT_EQ(row->subtitle(), u"1 thought parked this session"_s);

    // Trashed thoughts, other sessions' thoughts and other origins do not count.
    parkFor(session, NoteOrigin::distraction);
    parkFor(session, NoteOrigin::sessionCapture, true);
    parkFor(session, NoteOrigin::manual);
    parkFor(runningSession(u"sess_other"_s), NoteOrigin::sessionCapture);
    // The two are "email Kim" from the sheet and the distraction note; the other three notes add
    // nothing.
    EXPECT_EQ(row->subtitle(), u"2 thoughts parked this session"_s);
    reopen();
    EXPECT_EQ(row->subtitle(), u"2 thoughts parked this session"_s);
}

TEST_F(SessionCardsTest, TheReflectionCardShowsOnlyWithAReadyStoreAndOpensTheOldestReflection)
{
    const VorezSession session = runningSession(u"sess_done"_s);
    // The test never calls show() on this card: it has to appear by itself once the store is
    // ready.
    auto *card = new ReflectionPromptCard(
        *notes, session, [] {}, home());
    EXPECT_FALSE(card->isVisible()) << "nothing until the store is ready";
    open();
    EXPECT_TRUE(card->isVisible());
    auto *parked = card->findChild<SessionNotesRow *>(u"review_parked_thoughts"_s);
    EXPECT_FALSE(parked->isVisible()) << "no parked thoughts, no row";
    parkFor(session, NoteOrigin::sessionCapture);
    EXPECT_TRUE(parked->isVisible());
    EXPECT_EQ(parked->title(), u"You parked 1 thought"_s);

    Note first = notes->newDraft(
        {.title = u"first"_s, .origin = NoteOrigin::reflection, .session = NoteSessionLink::fromSession(session)});
    awaitOk(notes->saveNote(first));
    // Moving the clock by a minute sets the two reflections apart in age, so that "oldest" has one
    // clear answer.
    clock->advance(60'000);
    Note second = notes->newDraft(
        {.title = u"second"_s, .origin = NoteOrigin::reflection, .session = NoteSessionLink::fromSession(session)});
    awaitOk(notes->saveNote(second));
    auto *reflect = card->findChild<SessionNotesRow *>(u"reflect_on_session"_s);
    EXPECT_EQ(reflect->title(), u"Edit your reflection"_s);
    EXPECT_EQ(reflect->subtitle(), u"Saved in Notes"_s);
    // With two reflections stored, the click must open an existing one instead of starting a
    // third.
    QTest::mouseClick(reflect, Qt::LeftButton);
    settle();
    ASSERT_TRUE(editor());
    EXPECT_EQ(top<QPlainTextEdit>(u"note-title"_s)->toPlainText(), u"first"_s);
}

} // namespace
