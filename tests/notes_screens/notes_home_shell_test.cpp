/*
 * Checks the notes home inside the real shell, where the page, its store and its filter requests
 * are wired up by the program and not by a notes fixture. The test signs in, shows the phone form
 * and selects the notes tab, then waits for the store before sending filters through the shell's
 * request object.
 */
#include "await.h"
#include "navigation/navigator.h"
#include "screens/main_shell.h"
#include "screens/notes/notes_filter_request.h"
#include "screens/notes/notes_home_screen.h"
#include "services/notes/notes_service.h"
#include "shell_fixture.h"
#include "state/vorez_controller.h"

#include <QLineEdit>
#include <QTest>

using namespace Qt::StringLiterals;

namespace {

class NotesHomeShellTest : public ShellFixture
{
};

TEST_F(NotesHomeShellTest, ThePhoneNotesTabIsTheNotesHomeAndFollowsTheShellsFilter)
{
    usePhoneForm();
    startSignedIn();
    MainShell *shell = showShell();
    navigator->resize(400, 860);
    shell->selectTab(MainShell::notes);
    auto *page = shell->findChild<QWidget *>(u"shell_page_notes"_s);
    ASSERT_TRUE(page);
    auto *home = page->findChild<NotesHomeScreen *>();
    ASSERT_TRUE(home);
    // The phone form opens the signed-in account's store by itself, as the desktop does.
    EXPECT_TRUE(waitUntil([&] { return controller().notes().status() == NotesStatus::ready; }))
        << "the notes store did not open";
    EXPECT_TRUE(home->findChild<QWidget *>(u"notes_home_list"_s)->isVisibleTo(home));
    auto *filter = shell->findChild<NotesFilterRequest *>(u"shell_notes_filter"_s);
    ASSERT_TRUE(filter);
    filter->request(NotesFilter::parked);
    // No events are processed in between, so the request has to reach the home within the call
    // itself.
    EXPECT_EQ(home->filter(), NotesFilter::parked);

    // Asked again for the filter it shows, the home still leaves its search.
    auto *search = home->findChild<QLineEdit *>(u"notes-search"_s);
    search->setFocus();
    QTest::keyClicks(search, u"idea"_s);
    filter->request(NotesFilter::parked);
    // Again read straight after the request: a filter that has not changed must still be passed
    // on, or the typed word would stay.
    EXPECT_TRUE(search->text().isEmpty());
    EXPECT_EQ(home->query(), QString());
}

} // namespace
