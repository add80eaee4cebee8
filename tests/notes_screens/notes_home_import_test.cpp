#include "notes_home_fixture.h"

#include "pdf_test_files.h"
#include "platform/phone_notes_stand_in.h"
#include "screens/notes/notes_home_screen.h"
#include "ui/app_colors.h"
#include "widgets/notes/import_files_flow.h"
#include "widgets/notes/notes_notice_banner.h"

#include <QDir>
#include <QFile>
#include <QLabel>

using namespace Qt::StringLiterals;

namespace {

// The phone's picker: copies the named files of the test's downloads into the staging folder.
class NotesHomeImportTest : public NotesHomeTest
{
protected:
    void SetUp() override
    {
        NotesHomeTest::SetUp();
        downloads = tempDir() + u"/Downloads"_s;
        notes_files::write(downloads + u"/lecture.pdf"_s, "%PDF-1.4 lecture");
        notes_files::write(downloads + u"/a.txt"_s, "first");
        notes_files::write(downloads + u"/b.txt"_s, "second");
    }
    void TearDown() override
    {
        PhoneNotesStandIn::resetForTests();
        NotesHomeTest::TearDown();
    }
    void pickerGives(const QStringList &names)
    {
        // The handler runs later and stays in place for further imports, so it keeps its own copy
        // of the names. Calling pickerGives again replaces it.
        answer([this, names](const MethodCall &call, MethodReply reply) {
            const QString staging = *call.arguments[u"stagingDir"].asString();
            QDir().mkpath(staging);
            EncodableList files;
            for (const QString &name : names) {
                // The counter keeps staged paths apart: picking lecture.pdf twice gives
                // 1_lecture.pdf and 2_lecture.pdf. QFile::copy does not overwrite, so a reused
                // path would make the second copy fail. The plain name travels separately, which
                // keeps the prefix out of the reply's name.
                const QString staged = staging + u'/' + QString::number(++m_staged) + u'_' + name;
                QFile::copy(downloads + u'/' + name, staged);
                files.push_back(EncodableMap{{u"path", staged}, {u"name", name}});
            }
            reply.success(EncodableMap{{u"files", files}, {u"rejected", EncodableList()}});
        });
    }
    void startImport()
    {
        click(find(u"notes_create"_s));
        // The import choice sits on the sheet that the first click opened, so it is looked up on
        // the top layer.
        click(onTop(u"create_import"_s));
    }
    QString dialogMessage() const
    {
        auto *label = onTop<QLabel>(u"duplicate_message"_s);
        // Empty while no dialog is on top, which lets tests poll this for the question to appear.
        return label ? label->text() : QString();
    }
    QStringList storedNames() const
    {
        QStringList names;
        for (const VaultEntry &entry : notes->entries({.allFolders = true, .filter = NotesFilter::files}))
            names.append(entry.file().displayName);
        // Sorted so that comparisons do not depend on the order in which the store lists its
        // entries.
        names.sort();
        return names;
    }

    QString downloads;

private:
    int m_staged = 0;
};

TEST_F(NotesHomeImportTest, TheSameFileTwiceAsksAndSkipsOrKeepsBoth)
{
    open();
    showHome();
    pickerGives({u"lecture.pdf"_s});
    startImport();
    ASSERT_TRUE(waitUntil([&] { return snackText() == u"Saved 1 file"_s; }));

    // The same handler answers again with the same file, which is now in the store.
    startImport();
    ASSERT_TRUE(
        waitUntil([&] { return onTop(u"duplicate_file_dialog"_s) != nullptr || dialogMessage() != QString(); }));
    EXPECT_EQ(onTop<QLabel>(u"duplicate_title"_s)->text(), u"Already saved"_s);
    EXPECT_EQ(dialogMessage(), u"\"lecture.pdf\" is already in your notes. Save another copy?"_s);
    click(onTop(u"duplicate_skip"_s));
    ASSERT_TRUE(waitUntil([&] { return snackText() == u"1 duplicate skipped"_s; }));
    EXPECT_EQ(storedNames(), QStringList{u"lecture.pdf"_s});

    startImport();
    ASSERT_TRUE(waitUntil([&] { return !dialogMessage().isEmpty(); }));
    click(onTop(u"duplicate_keep_both"_s));
    // The message is the same as after the first import, so the count of two is awaited along with
    // it.
    ASSERT_TRUE(waitUntil([&] { return snackText() == u"Saved 1 file"_s && storedNames().size() == 2; }));
    reopen();
    // The second copy gets a number in its name. It sorts first because a space comes before a
    // full stop.
    EXPECT_EQ(storedNames(), (QStringList{u"lecture (2).pdf"_s, u"lecture.pdf"_s}));
}

TEST_F(NotesHomeImportTest, TheBannerCountsTheFileBeingSaved)
{
    open();
    showHome();
    pickerGives({u"lecture.pdf"_s});
    startImport();
    ASSERT_TRUE(waitUntil([&] { return storedNames().size() == 1; }));

    // The first of three is a duplicate: the import waits on the question with the banner up.
    pickerGives({u"lecture.pdf"_s, u"a.txt"_s, u"b.txt"_s});
    startImport();
    ASSERT_TRUE(waitUntil([&] { return !dialogMessage().isEmpty(); }));
    // The dialog is the top layer now, so the banner is looked up in the home below it. The import
    // stands still until the question is answered, which keeps "1 of 3" steady for these checks.
    auto *title = home->findChild<QLabel *>(u"import_progress_title"_s);
    ASSERT_TRUE(title);
    EXPECT_TRUE(title->isVisibleTo(home));
    EXPECT_EQ(title->text(), u"Saving files 1 of 3"_s);
    EXPECT_EQ(home->findChild<QLabel *>(u"import_progress_name"_s)->text(), u"lecture.pdf"_s);
    // The spinner beside it turns with the clock, a quarter turn in 225 ms.
    auto *spinner = home->findChild<ImportProgressSpinner *>();
    ASSERT_TRUE(spinner);
    EXPECT_TRUE(spinner->isVisible());
    EXPECT_TRUE(spinner->isTurning());
    const int angle = spinner->angle();
    clock->advance(225);
    // Adding 360 before the remainder handles a turn past zero: from 300 to 30 degrees gives (30 -
    // 300 + 360) % 360 = 90.
    EXPECT_EQ((spinner->angle() - angle + 360) % 360, 90);
    click(onTop(u"duplicate_skip"_s));
    // Skipping affects the duplicate alone: a.txt and b.txt are still saved, hence two files and
    // one skipped.
    ASSERT_TRUE(waitUntil([&] { return snackText() == u"Saved 2 files · 1 duplicate skipped"_s; }));
    EXPECT_FALSE(home->findChild<QWidget *>(u"import_progress_banner"_s)->isVisibleTo(home));
    EXPECT_FALSE(spinner->isTurning());
}

TEST_F(NotesHomeImportTest, AMalformedPickerReplyEndsInAMessage)
{
    open();
    showHome();
    // A bare number where the import expects a map with its files.
    answer([](const MethodCall &, MethodReply reply) { reply.success(EncodableValue(7)); });
    startImport();
    ASSERT_TRUE(waitUntil([&] { return snackText() == u"Something went wrong. Try again."_s; }));
    // Only the start of the log line is fixed here; the detail after it may vary.
    EXPECT_TRUE(loggedStartingWith(u"[Notes] import failed: pickFiles reply: "_s));
    EXPECT_TRUE(storedNames().isEmpty());
}

TEST_F(NotesHomeImportTest, WithoutAPickerTheImportEndsSilently)
{
    open();
    showHome();
    // No handler was given to the channel in this test, so nothing answers the request for files.
    startImport();
    settle();
    EXPECT_EQ(snackText(), QString());
}

// The program's own answerer of the notes channel, with a chooser that picks a real PDF as a person
// would in the file dialog: the tab then shows it, in both themes.
TEST_F(NotesHomeImportTest, APdfChosenThroughTheStandInShowsOnTheTab)
{
    const QString pdf = pdf_test_files::makePdf(downloads + u"/Reading list.pdf"_s, 2);
    // The chooser calls back at once with the PDF; the other two functions just return false.
    PhoneNotesStandIn::install(
        {[pdf](std::function<void(std::optional<QStringList>)> chosen) { chosen(QStringList{pdf}); },
            [](const QString &) { return false; }, [](const QString &, const QStringList &) { return false; }});
    open();
    saved(u"Trip plan"_s, u"Pack the tent and the map"_s);
    showHome();
    startImport();
    ASSERT_TRUE(waitUntil([&] { return snackText() == u"Saved 1 file"_s; }));
    EXPECT_EQ(storedNames(), QStringList{u"Reading list.pdf"_s});
    for (const bool dark : {true, false}) {
        AppColors::setDark(dark);
        // A new window for each theme shows the page as built in that theme, and leaves the
        // import's message bar behind with the old navigator.
        window.reset();
        settle();
        showHome();
        settle();
        saveScreenshot(*window, u"notes_home_imported_pdf_"_s + (dark ? u"dark"_s : u"light"_s));
    }
    AppColors::setDark(true);
}

} // namespace
