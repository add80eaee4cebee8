/*
 * Checks what surrounds a stored file when it is opened: the info dialog, the menu, the hand-over
 * to other apps and the offer to share. store() puts a file into the vault, openFile() starts the
 * opening, and openEnded() tells when that opening has finished, which for a viewer is when it
 * closes. Platform calls are either left without a handler, as on the desktop, or answered by a
 * function given to answer(), with each call recorded in calls. Menus and dialogs are routes of
 * their own, so the tests wait for them before clicking in them.
 */
#include "desktop/notes/desktop_notes_page.h"
#include "screens/file_viewer/file_viewer_screen.h"
#include "screens/file_viewer/text_file_viewer_screen.h"
#include "screens/notes/notes_filter_request.h"

#include "viewer_fixture.h"

#include <QAbstractButton>
#include <QFile>
#include <QLabel>

namespace {

class FileViewerScreenTest : public ViewerTest
{
protected:
    // Joins the accessible name and the text of each value, as in "Size: 10 B". Without a dialog
    // on top the list is empty, so a missing dialog shows up as a failed comparison.
    QStringList infoValues() const
    {
        QStringList values;
        const Route *top = navigator->topRoute();
        if (top && top->kind() == RouteKind::dialog)
            for (const QLabel *label : top->content()->findChildren<QLabel *>(u"file_info_value"_qs))
                values << label->accessibleName() + u": "_qs + label->text();
        return values;
    }

    // The menu opens with a delay, so its route is awaited before the row is looked up.
    void chooseFromMenu(const QString &rowKey)
    {
        click(find(u"file_viewer_more"_qs));
        ASSERT_TRUE(waitUntil([this] { return navigator->topRoute()->kind() == RouteKind::menu; }));
        click(inDialog(rowKey));
    }

    QString dialogTitle() const
    {
        const auto *title = inDialog<QLabel>(u"file_viewer_dialog_title"_qs);
        return title ? title->text() : QString();
    }
};

// Builds a plain value that is not in the store, which is enough for the functions that only
// derive texts. The 2048 bytes read as "2.0 KB", and 17:08 local time as "5:08 PM".
VaultFile namedFile(const QString &name, VaultFileKind kind)
{
    VaultFile file;
    file.displayName = name;
    file.kind = kind;
    file.sizeBytes = 2048;
    file.createdAt = QDateTime(QDate(2026, 12, 13), QTime(17, 8)).toMSecsSinceEpoch();
    return file;
}

TEST_F(FileViewerScreenTest, InfoRowsAndTitlesFollowTheName)
{
    VaultFile pdf = namedFile(u"report.pdf"_qs, VaultFileKind::pdf);
    EXPECT_EQ(FileViewerScreen::infoRows(pdf),
        (QList<std::pair<QString, QString>>{{u"Name"_qs, u"report.pdf"_qs}, {u"Size"_qs, u"2.0 KB"_qs},
            {u"Type"_qs, u"PDF document (.pdf)"_qs}, {u"Imported"_qs, u"Dec 13, 2026 5:08 PM"_qs}}));
    // One minute later, so 5:08 PM becomes 5:09 PM. The two optional rows follow the four fixed
    // ones, which mid(4) skips.
    pdf.lastOpenedAt = pdf.createdAt + 60'000;
    pdf.lastPage = 12;
    EXPECT_EQ(FileViewerScreen::infoRows(pdf).mid(4),
        (QList<std::pair<QString, QString>>{
            {u"Last opened"_qs, u"Dec 13, 2026 5:09 PM"_qs}, {u"Last page read"_qs, u"12"_qs}}));
    VaultFile image = namedFile(u"scan.png"_qs, VaultFileKind::image);
    // A last page is shown for the PDF but not for an image, so the count stays at the four fixed
    // rows.
    image.lastPage = 3;
    EXPECT_EQ(FileViewerScreen::infoRows(image).size(), 4);

    // The type text comes from the kind, and the extension is added in lower case, so
    // "Budget.XLSX" gives ".xlsx". A name without a dot has no extension, and neither has
    // ".profile", whose only dot is the first character.
    const QList<std::tuple<QString, VaultFileKind, QString, QString>> names{
        {u"data.xyz"_qs, VaultFileKind::other, u"File (.xyz)"_qs, u"No app on this phone can open .xyz files"_qs},
        {u"README"_qs, VaultFileKind::text, u"Text file"_qs, u"No app on this phone can open this file"_qs},
        {u".profile"_qs, VaultFileKind::other, u"File"_qs, u"No app on this phone can open this file"_qs},
        {u"Budget.XLSX"_qs, VaultFileKind::spreadsheet, u"Spreadsheet (.xlsx)"_qs,
            u"No app on this phone can open .xlsx files"_qs},
    };
    for (const auto &[name, kind, type, noApp] : names) {
        const VaultFile file = namedFile(name, kind);
        EXPECT_EQ(FileViewerScreen::infoRows(file)[2].second, type) << name.toStdString();
        EXPECT_EQ(FileViewerScreen::noAppTitle(file), noApp) << name.toStdString();
    }
}

TEST_F(FileViewerScreenTest, InfoShowsTheFileAsItWasBeforeThisOpening)
{
    const VaultFile file = store(u"plan.txt"_qs, "first line");
    openFile(file);
    chooseFromMenu(u"file_viewer_menu_info"_qs);
    EXPECT_EQ(dialogTitle(), u"File info"_qs);
    // "first line" is 10 bytes long. There is no "Last opened" row, although the file is open at
    // this moment.
    EXPECT_EQ(infoValues(),
        (QStringList{u"Name: plan.txt"_qs, u"Size: 10 B"_qs, u"Type: Text file (.txt)"_qs,
            u"Imported: Mar 3, 2025 9:00 AM"_qs}));
    click(inDialog(u"file_info_close"_qs));
    click(find(u"file_viewer_back"_qs));
    ASSERT_TRUE(waitUntil([this] { return openEnded(); }));

    clock->advance(90'000);
    // The entry is read from the store again because the file value from above does not know about
    // the first opening. The clock now stands at 9:01:30, yet the dialog must show 9:00, the time
    // of the opening before this one.
    openFile(notes->entries({.filter = NotesFilter::files})[0].file());
    chooseFromMenu(u"file_viewer_menu_info"_qs);
    EXPECT_EQ(infoValues().value(4), u"Last opened: Mar 3, 2025 9:00 AM"_qs);
    EXPECT_EQ(infoValues().size(), 5);
}

TEST_F(FileViewerScreenTest, MenuHasTheExtraEntriesFirst)
{
    openFile(store(u"plan.txt"_qs, "text"));
    click(find(u"file_viewer_more"_qs));
    ASSERT_TRUE(waitUntil([this] { return navigator->topRoute()->kind() == RouteKind::menu; }));
    const QList<QAbstractButton *> rows = navigator->topRoute()->content()->findChildren<QAbstractButton *>();
    QStringList keys;
    for (const QAbstractButton *row : rows)
        keys << row->objectName();
    EXPECT_EQ(keys, (QStringList{u"file_viewer_menu_open"_qs, u"file_viewer_menu_info"_qs}));
    navigator->pop();
    settle();

    int chosen = 0;
    // Builds a bar on its own to pass in an extra entry. Setting a parent puts it on a page that
    // is showing, where it can be clicked, and makes that page its owner.
    QWidget *bar = FileViewerScreen::appBar(home, *notes, namedFile(u"a.pdf"_qs, VaultFileKind::pdf), {},
        {FileViewerMenuEntry{u"Go to page"_qs, 0xe5cc, [&chosen] { ++chosen; }}});
    bar->setParent(topPage());
    bar->show();
    click(bar->findChild<QWidget *>(u"file_viewer_more"_qs));
    ASSERT_TRUE(waitUntil([this] { return navigator->topRoute()->kind() == RouteKind::menu; }));
    ASSERT_TRUE(inDialog(u"file_viewer_menu_extra_0"_qs));
    EXPECT_EQ(inDialog<QAbstractButton>(u"file_viewer_menu_extra_0"_qs)->text(), u"Go to page"_qs);
    // The entry's callback counts in a local variable, so the check proves that it ran exactly
    // once.
    click(inDialog(u"file_viewer_menu_extra_0"_qs));
    EXPECT_EQ(chosen, 1);
}

// No answer() is set here, so each hand-over to the platform fails and ends in its message.
TEST_F(FileViewerScreenTest, OnTheDesktopOtherAppsAndSharingEndInTheirTexts)
{
    const VaultFile sheet = store(u"budget.xlsx"_qs, "PK\x03\x04 not much of a sheet");
    openFile(sheet);
    ASSERT_TRUE(waitUntil([this] { return openEnded(); }));
    EXPECT_EQ(topPage(), home);
    EXPECT_EQ(snackText(), u"Could not open this file."_qs);
    EXPECT_TRUE(loggedStartingWith(u"[VaultPlatform] openFile: "_qs));

    // One byte over the limit: no text viewer, the other-app path.
    openFile(store(u"huge.txt"_qs, QByteArray(5'242'881, 'h')));
    // The limit is 5 * 1024 * 1024 = 5'242'880 bytes, and this file has 5'242'881. The opening
    // ends without a viewer, so the home page is still on top.
    ASSERT_TRUE(waitUntil([this] { return openEnded(); }));
    EXPECT_EQ(topPage(), home);
    EXPECT_EQ(snackText(), u"Could not open this file."_qs);

    openFile(store(u"small.txt"_qs, "small"));
    ASSERT_TRUE(qobject_cast<TextFileViewerScreen *>(topPage()));
    click(find(u"file_viewer_share"_qs));
    ASSERT_TRUE(waitUntil([this] { return snackText() == u"Could not open the share menu."_qs; }));
    chooseFromMenu(u"file_viewer_menu_open"_qs);
    ASSERT_TRUE(waitUntil([this] { return snackText() == u"Could not open this file."_qs; }));
    // A failed share or hand-over leaves the viewer open, so its opening has not ended.
    EXPECT_FALSE(openEnded());
}

TEST_F(FileViewerScreenTest, ThePhoneOpensSharesOrOffersToShare)
{
    const VaultFile sheet = store(u"budget.xlsx"_qs, "PK\x03\x04 sheet");
    // The handler below captures both variables by reference, so changing them later in the test
    // changes the answer to the next call.
    QString openAnswer = u"opened"_qs;
    bool removeBeforeAnswer = false;
    answer([&](const MethodCall &call, MethodReply reply) {
        if (call.method == u"openFile") {
            // Removing the file inside the handler places the loss after the platform was asked
            // and before its answer arrives.
            if (removeBeforeAnswer)
                QFile::remove(diskPath(sheet));
            reply.success(openAnswer);
        } else {
            reply.success(true);
        }
    });

    openFile(sheet);
    ASSERT_TRUE(waitUntil([this] { return openEnded(); }));
    ASSERT_EQ(calls.size(), 1);
    EXPECT_EQ(calls[0].method, u"openFile"_qs);
    EXPECT_EQ(calls[0].arguments[u"path"].asString(), diskPath(sheet));
    EXPECT_EQ(calls[0].arguments[u"mimeType"].asString(), sheet.mimeType);
    EXPECT_TRUE(snackText().isEmpty());

    openAnswer = u"no_app"_qs;
    openFile(sheet);
    ASSERT_TRUE(waitUntil([this] { return inDialog(u"file_share_offer_share"_qs) != nullptr; }));
    EXPECT_EQ(dialogTitle(), u"No app on this phone can open .xlsx files"_qs);
    EXPECT_EQ(inDialog<QLabel>(u"file_share_offer_message"_qs)->text(),
        u"You can still share it, for example to a messaging app or to your computer."_qs);
    click(inDialog(u"file_share_offer_share"_qs));
    ASSERT_TRUE(waitUntil([this] { return openEnded(); }));
    // calls keeps growing through the test: one from the first opening, then openFile and
    // shareFiles from this one, which makes three.
    ASSERT_EQ(calls.size(), 3);
    EXPECT_EQ(calls[2].method, u"shareFiles"_qs);
    EXPECT_EQ(calls[2].arguments[u"paths"], EncodableValue(EncodableList{EncodableValue(diskPath(sheet))}));
    EXPECT_EQ(calls[2].arguments[u"mimeTypes"], EncodableValue(EncodableList{EncodableValue(sheet.mimeType)}));
    EXPECT_TRUE(snackText().isEmpty());

    openFile(sheet);
    ASSERT_TRUE(waitUntil([this] { return inDialog(u"file_share_offer_cancel"_qs) != nullptr; }));
    click(inDialog(u"file_share_offer_cancel"_qs));
    ASSERT_TRUE(waitUntil([this] { return openEnded(); }));
    // Cancelling adds only the openFile call, so three becomes four and nothing was shared.
    EXPECT_EQ(calls.size(), 4);

    // Gone while the platform looked for an app: sharing finds nothing to share.
    removeBeforeAnswer = true;
    openFile(sheet);
    ASSERT_TRUE(waitUntil([this] { return inDialog(u"file_share_offer_share"_qs) != nullptr; }));
    click(inDialog(u"file_share_offer_share"_qs));
    ASSERT_TRUE(waitUntil([this] { return openEnded(); }));
    // Again only openFile was added. The missing file is noticed before the platform is asked to
    // share, and a message takes the place of the call.
    EXPECT_EQ(calls.size(), 5);
    EXPECT_EQ(snackText(), u"This file is missing from the phone."_qs);
}

TEST_F(FileViewerScreenTest, AScreenLeftMeanwhileGetsNoMessage)
{
    const VaultFile sheet = store(u"budget.xlsx"_qs, "PK\x03\x04 sheet");
    // Keeps the reply instead of answering, so the test can choose the moment at which the
    // platform responds.
    std::optional<MethodReply> held;
    answer([&](const MethodCall &, MethodReply reply) { held.emplace(std::move(reply)); });
    openFile(store(u"plan.txt"_qs, "text"));
    QWidget *viewer = topPage();
    // The hand-over from the viewer's button waits for the platform; the viewer closes first.
    bool ended = false;
    // The captures of a coroutine lambda live in the lambda object and not in the coroutine. It
    // therefore has a name and stays alive until the task has ended.
    auto handing = [&]() -> QCoro::Task<void> {
        auto opening = FileViewerScreen::openExternally(viewer, *notes, sheet);
        co_await std::move(opening);
        ended = true;
    };
    auto running = handing();
    // The reply is held as soon as the platform has been called. Only then is the viewer closed,
    // so the hand-over is sure to be waiting at that point.
    ASSERT_TRUE(waitUntil([&] { return held.has_value(); }));
    click(find(u"file_viewer_back"_qs));
    ASSERT_TRUE(waitUntil([this] { return openEnded(); }));
    // This answer does not say that the file was opened, which would normally call for a message.
    // The page it belongs to has been left, so the snack text must stay empty.
    held->success(u"error-ish"_qs);
    ASSERT_TRUE(waitUntil([&] { return ended; }));
    EXPECT_TRUE(snackText().isEmpty());
}

// Opens a file from the desktop notes page instead of through openFile(), and expects the same
// text viewer on top of that page.
TEST_F(FileViewerScreenTest, TheDesktopNotesPageOpensStoredFilesInTheirViewer)
{
    NotesFilterRequest filter;
    auto *page = new DesktopNotesPage(*notes, filter);
    navigator->setHome(page);
    settle();
    const VaultFile file = store(u"plan.txt"_qs, "the plan");
    page->open(VaultEntry(FileEntry{file}));
    ASSERT_TRUE(waitUntil([this] { return qobject_cast<TextFileViewerScreen *>(topPage()) != nullptr; }));
    // The opening is recorded while the viewer is still showing. The clock has not moved since, so
    // the stored time equals the present one exactly.
    EXPECT_EQ(notes->entries({.filter = NotesFilter::files})[0].file().lastOpenedAt, clock->nowMs());
    click(find(u"file_viewer_back"_qs));
    // Compares with the page pointer, so going back has to return to the same page object and not
    // to a new one.
    ASSERT_TRUE(waitUntil([this, page] { return topPage() == page; }));
}

} // namespace
