/*
 * Runs the whole signed-in shell with a real controller and its notes service, and follows a
 * thought from the block screen, the tray or the completion screen into the store. A test signs
 * in, opens the shell, starts a session and then feeds in the event that a platform would send.
 * After each step drain() lets the UI catch up, and widgets are looked up in the top route only.
 * Where storage matters, the account is closed and opened again before the notes are read.
 */
#include "await.h"
#include "desktop/desktop_window.h"
#include "navigation/navigator.h"
#include "screens/main_shell.h"
#include "screens/notes/note_editor_screen.h"
#include "screens/notes/notes_filter_request.h"
#include "screens/notes/quick_note_sheet.h"
#include "services/native_platform_service.h"
#include "services/notes/notes_service.h"
#include "shell_fixture.h"
#include "state/vorez_controller.h"
#include "ui/app_colors.h"
#include "widgets/notes/session_link_chip.h"

#include <QAbstractButton>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QTest>

using namespace Qt::StringLiterals;

namespace {

class ShellNotesTest : public ShellFixture
{
protected:
    // Needs startSignedIn() first. The notes are awaited here so that the tests can use the
    // service at once. The status is checked with EXPECT because ASSERT works only in functions
    // that return void.
    MainShell *openShell()
    {
        MainShell *shell = showShell();
        drain();
        awaitOrFail(notes().ready());
        EXPECT_EQ(notes().status(), NotesStatus::ready);
        return shell;
    }
    static NotesService &notes() { return controller().notes(); }
    // Fetched anew on each call, since the top route changes with every page that opens or closes.
    // A widget on a page below is therefore not found.
    QWidget *topContent() const { return navigator->topRoute()->content(); }
    template <typename T = QWidget> T *top(const QString &key) const { return topContent()->findChild<T *>(key); }
    // A missing label reads as an empty string, so a wrong page fails the text comparison instead
    // of crashing the test.
    QString topLabel(const QString &key) const
    {
        const auto *label = top<QLabel>(key);
        return label ? label->text() : QString();
    }
    // The assertion turns a button that was not found into a test failure. It leaves only this
    // helper; the calling test goes on.
    void click(QAbstractButton *button)
    {
        ASSERT_TRUE(button);
        QTest::mouseClick(button, Qt::LeftButton);
        drain();
    }
    // Blocks "slack", the same id that the tests put into their intercepted event.
    void startSession()
    {
        awaitOrFail(controller().startSession(VorezActivityType::deepWork, {u"slack"_s}, 25, VorezMode::normal));
    }
    // Saves a note directly through the service and returns it, so that the caller has its id, for
    // example to trash it.
    Note park(const QString &body, NoteOrigin origin, const VorezSession &session)
    {
        Note note
            = notes().newDraft({.body = body, .origin = origin, .session = NoteSessionLink::fromSession(session)});
        awaitOrFail(notes().saveNote(note));
        return note;
    }
    // Moves the clock to one second past the 25 minutes, 1'501'000 ms in all. The session notices
    // its end only at a tick, so one is given by hand.
    void endSession()
    {
        clock->advance(25 * 60'000 + 1000);
        controller().tickSessionForTests();
        drain();
    }
};

TEST_F(ShellNotesTest, WriteItDownInsteadParksTheThoughtWithItsSessionAndProgram)
{
    startSignedIn();
    MainShell *shell = openShell();
    startSession();
    const VorezSession session = *controller().activeSession();
    // Starts from the notes tab so that the later check for the home tab proves a change of tab.
    shell->selectTab(MainShell::notes);
    // Emitting the signal takes the place of a blocked program being started, and brings up the
    // block screen.
    Q_EMIT NativePlatformService::instance().appIntercepted(InterceptedAppEvent{u"Slack"_s, u"slack"_s});
    drain();
    QAbstractButton *writeItDown = nullptr;
    // All tiles share one object name, so the text has to pick the right one. Without a match the
    // pointer stays null and click() reports it.
    for (QAbstractButton *tile : topContent()->findChildren<QAbstractButton *>(u"block_option"_s)) {
        if (tile->text() == u"Write it down instead"_s)
            writeItDown = tile;
    }
    click(writeItDown);
    ASSERT_TRUE(qobject_cast<QuickNoteSheet *>(topContent())) << "the quick note opened over the shell";
    // The two routes are the shell and the sheet; a block screen left between them would make
    // three.
    EXPECT_EQ(navigator->routes().size(), 2) << "the block screen closed first";
    EXPECT_EQ(shell->tab(), MainShell::home) << "during a session the running session's page shows";
    EXPECT_EQ(topLabel(u"quick-note-heading"_s), u"Write it down instead"_s);
    EXPECT_EQ(top<QLineEdit>(u"quick-note-title"_s)->text(), u"Instead of Slack"_s);
    EXPECT_FALSE(top<QAbstractButton>(u"quick-note-save"_s)->isEnabled());
    EXPECT_EQ(top<SessionLinkChip>(u"session_link_chip"_s)->text(), u"From your 25-min session · Mar 3"_s);
    saveScreenshot(*navigator, u"notes_quick_note_dark"_s);
    AppColors::setDark(false);
    drain();
    saveScreenshot(*navigator, u"notes_quick_note_light"_s);

    auto *field = top<QPlainTextEdit>(u"quick-note-body"_s);
    QTest::keyClicks(field, u"check the release notes"_s);
    QTest::keyClick(field, Qt::Key_Return, Qt::ControlModifier);
    drain();
    ASSERT_EQ(navigator->routes().size(), 1);

    // The key is read while the account is open, because it is needed to open the same account
    // again. After that the notes have to come from storage and not from what the service held in
    // memory.
    const QString key = *notes().accountKey();
    awaitOrFail(notes().close());
    awaitOrFail(notes().openAccount(key));
    const QList<Note> parked = notes().notesForSession(session.id);
    ASSERT_EQ(parked.size(), 1);
    EXPECT_EQ(parked[0].origin, NoteOrigin::distraction);
    EXPECT_EQ(parked[0].sourceApp, u"Slack"_s);
    EXPECT_EQ(parked[0].title, u"Instead of Slack"_s);
    EXPECT_EQ(parked[0].body, u"check the release notes"_s);
    EXPECT_EQ(parked[0].session, NoteSessionLink::fromSession(session));
}

TEST_F(ShellNotesTest, ParkingAThoughtUnderAnotherPageOpensTheQuickNoteForTheSession)
{
    startSignedIn();
    openShell();
    DesktopWindow::instance().start();
    startSession();
    const VorezSession session = *controller().activeSession();
    Q_EMIT NativePlatformService::instance().appIntercepted(InterceptedAppEvent{u"Slack"_s, u"slack"_s});
    drain();
    ASSERT_EQ(topContent()->objectName(), u"blocked_interceptor_screen"_s);
    // The command arrives the way the UI host sends it, as a method call with a map, so the
    // handling of tray commands is covered too.
    uiHost->send(u"onTrayCommand"_s, EncodableMap{{u"command"_s, u"park"_s}});
    drain();
    ASSERT_TRUE(qobject_cast<QuickNoteSheet *>(topContent())) << "the sheet opens over the block screen";
    EXPECT_EQ(topLabel(u"quick-note-heading"_s), u"Capture a thought"_s);
    EXPECT_EQ(top<QPlainTextEdit>(u"quick-note-body"_s)->placeholderText(),
        u"What came up? Write it down and get back to vorez."_s);
    auto *field = top<QPlainTextEdit>(u"quick-note-body"_s);
    QTest::keyClicks(field, u"book the dentist"_s);
    QTest::keyClick(field, Qt::Key_Return, Qt::ControlModifier);
    drain();
    // Unlike "Write it down instead", parking from the tray leaves the block screen open below the
    // sheet, and saving returns to it.
    EXPECT_EQ(topContent()->objectName(), u"blocked_interceptor_screen"_s);
    const QList<Note> parked = notes().notesForSession(session.id);
    ASSERT_EQ(parked.size(), 1);
    // The thought counts as a capture and not as a distraction, although a block screen was
    // showing when it was parked.
    EXPECT_EQ(parked[0].origin, NoteOrigin::sessionCapture);
    EXPECT_EQ(parked[0].body, u"book the dentist"_s);
}

TEST_F(ShellNotesTest, TheCompletionScreenOffersAReflectionAndLeadsToTheParkedThoughts)
{
    startSignedIn();
    MainShell *shell = openShell();
    startSession();
    // A copy, because the session stops being the active one when it ends, while its id and link
    // are still needed below.
    const VorezSession session = *controller().activeSession();
    park(u"one"_s, NoteOrigin::distraction, session);
    park(u"two"_s, NoteOrigin::sessionCapture, session);
    const Note trashed = park(u"three"_s, NoteOrigin::sessionCapture, session);
    awaitOrFail(notes().trash({trashed.id}));
    park(u"a manual note of the session"_s, NoteOrigin::manual, session);
    endSession();
    ASSERT_EQ(topContent()->objectName(), u"completion_screen"_s);
    EXPECT_EQ(topLabel(u"reflect_on_session_title"_s), u"Reflect on this session"_s);
    EXPECT_EQ(topLabel(u"reflect_on_session_subtitle"_s), u"Two minutes: what went well, what pulled you away"_s);
    // Four notes belong to the session. The trashed one and the manual one are left out, which
    // leaves "one" and "two".
    EXPECT_EQ(topLabel(u"review_parked_thoughts_title"_s), u"You parked 2 thoughts"_s);
    EXPECT_EQ(topLabel(u"review_parked_thoughts_subtitle"_s), u"Review them now"_s);

    // The untouched template is never stored.
    click(top<QAbstractButton>(u"reflect_on_session"_s));
    ASSERT_TRUE(qobject_cast<NoteEditorScreen *>(topContent()));
    EXPECT_EQ(top<QPlainTextEdit>(u"note-title"_s)->toPlainText(), u"Reflection · Mar 3 · 25 min"_s);
    saveScreenshot(*navigator, u"notes_editor_dark"_s);
    AppColors::setDark(false);
    drain();
    saveScreenshot(*navigator, u"notes_editor_light"_s);
    // Back to dark, so that the later screenshot of the completion screen is taken in that theme.
    AppColors::setDark(true);
    drain();
    QTest::keyClick(top<QWidget>(u"note-body"_s), Qt::Key_Escape);
    drain();
    ASSERT_EQ(topContent()->objectName(), u"completion_screen"_s);
    // The title still offers a new reflection, which shows that leaving the unchanged editor
    // stored none.
    EXPECT_EQ(topLabel(u"reflect_on_session_title"_s), u"Reflect on this session"_s);

    // A changed reflection is saved and the card says so without leaving.
    click(top<QAbstractButton>(u"reflect_on_session"_s));
    auto *body = top<QPlainTextEdit>(u"note-body"_s);
    body->setFocus();
    // The template ends with "Next step:" and a line break, so text typed at the end lands under
    // that heading, as the last check of this test expects.
    body->moveCursor(QTextCursor::End);
    QTest::keyClicks(body, u"The report."_s);
    // Escape leaves the editor, and leaving is what saves the changed text; no save button is
    // involved.
    QTest::keyClick(body, Qt::Key_Escape);
    drain();
    ASSERT_EQ(topContent()->objectName(), u"completion_screen"_s);
    EXPECT_EQ(topLabel(u"reflect_on_session_title"_s), u"Edit your reflection"_s);
    EXPECT_EQ(topLabel(u"reflect_on_session_subtitle"_s), u"Saved in Notes"_s);
    saveScreenshot(*navigator, u"notes_completion_reflection"_s);

    click(top<QAbstractButton>(u"review_parked_thoughts"_s));
    EXPECT_EQ(navigator->routes().size(), 1);
    EXPECT_EQ(shell->tab(), MainShell::notes);
    // The filter request belongs to the shell and keeps the last value asked for, so it can be
    // checked after the click.
    auto *filter = shell->findChild<NotesFilterRequest *>(u"shell_notes_filter"_s);
    ASSERT_TRUE(filter);
    EXPECT_EQ(filter->last().value(), NotesFilter::parked);
    // Going to the notes also lets go of the completed session, so its screen has no reason to
    // come back.
    EXPECT_FALSE(controller().completedSession().value());

    const QString key = *notes().accountKey();
    awaitOrFail(notes().close());
    awaitOrFail(notes().openAccount(key));
    QList<Note> reflections;
    // The list also holds the parked and manual notes, so it is narrowed by origin. Exactly one
    // reflection shows that the first, unchanged visit left nothing behind.
    for (const Note &note : notes().notesForSession(session.id)) {
        if (note.origin == NoteOrigin::reflection)
            reflections.append(note);
    }
    ASSERT_EQ(reflections.size(), 1);
    EXPECT_TRUE(reflections[0].body.endsWith(u"Next step:\nThe report."_s));
}

} // namespace
