/*
 * Drives the text viewer with real files and reads the result back from its widgets, or calls its
 * static reading and copying functions directly. Tests import a file into the notes store, and the
 * opening helper then starts the viewer, waits for its state to leave loading and hands back the
 * page. Where a test changes a file on disk, it does so after storing and before opening, so the
 * store's record still describes the earlier file. Files opened one after another pile up as
 * pages, and the header and message helpers look at the top one.
 */
#include "screens/file_viewer/file_viewer_message.h"
#include "screens/file_viewer/text_chunk_list.h"
#include "screens/file_viewer/text_file_viewer_screen.h"
#include "services/notes/notes_file_error.h"
#include "services/notes/notes_file_system.h"
#include "services/notes/text_file_read.h"
#include "widgets/clamped_text.h"
#include "widgets/desk/desk.h"
#include "widgets/spaced_plain_text.h"

#include "viewer_fixture.h"

#include <QAbstractButton>
#include <QFile>
#include <QLabel>
#include <QScrollBar>
#include <sys/stat.h>
#include <tuple>
#include <unistd.h>

namespace {

class TextViewerTest : public ViewerTest
{
protected:
    // Opens the file and waits until its viewer has read it.
    TextFileViewerScreen *openText(const VaultFile &file)
    {
        openFile(file);
        auto *viewer = qobject_cast<TextFileViewerScreen *>(topPage());
        EXPECT_TRUE(viewer) << "no text viewer on top";
        // A fatal ASSERT can't be used in a function that returns a value, so a missing viewer
        // comes back as null after a recorded failure. Callers assert on the pointer before they
        // use it.
        if (viewer) {
            EXPECT_TRUE(waitUntil([viewer] { return viewer->state() != TextFileViewerScreen::State::loading; }));
        }
        settle();
        return viewer;
    }

    QString header() const
    {
        const auto *line = topPage()->findChild<ClampedText *>(u"text_viewer_header"_qs);
        // A page without the header line gives an empty string, so a comparison fails with a
        // readable difference instead of a crash.
        return line ? line->text() : QString();
    }

    FileViewerMessage *message() const { return topPage()->findChild<FileViewerMessage *>(); }

    // The copy ends in the note editor on the new note; closing the editor ends the copy.
    void copyThroughTheEditor(TextFileViewerScreen *viewer)
    {
        // The copy starts running at this call and stays pending while the editor is open, so the
        // task is kept and awaited only after the pop below. Awaiting it here would block, as
        // nothing would close the editor.
        auto copying = viewer->copyToNote();
        ASSERT_TRUE(waitUntil([this] { return topPage() && topPage()->objectName() == u"note_editor_screen"_qs; }));
        // The flag is already down while the editor is showing, although the task itself has not
        // finished: it covers the making of the note, not the time spent editing it.
        EXPECT_FALSE(viewer->copying());
        navigator->pop();
        awaitOrFail(std::move(copying));
    }

    std::optional<Note> onlyNote() const
    {
        const QList<VaultEntry> entries = notes->entries({.filter = NotesFilter::notes});
        // No note and several notes both give nullopt, so a copy that saved twice fails the test
        // just as one that saved nothing.
        if (entries.size() != 1)
            return std::nullopt;
        return entries[0].note();
    }
};

TEST_F(TextViewerTest, HeaderTellsEncodingLinesAndSize)
{
    // The length is passed because the literal contains zero bytes, which would otherwise end it
    // early. The 7 bytes are a 2-byte byte order mark, two 2-byte units for A and B, and half a
    // unit; the lone last byte counts in the size but adds no character to the text.
    TextFileViewerScreen *viewer = openText(store(u"letters.txt"_qs, QByteArray("\xFF\xFE\x41\x00\x42\x00\x43", 7)));
    ASSERT_TRUE(viewer);
    EXPECT_EQ(viewer->state(), TextFileViewerScreen::State::ready);
    EXPECT_EQ(header(), u"UTF-16 LE · 1 line · 7 B"_qs);
    ASSERT_TRUE(viewer->chunkList());
    // Being ready means the content is read; the widgets for its chunks may come later, so the
    // first block is waited for separately.
    ASSERT_TRUE(waitUntil([viewer] { return viewer->chunkList()->blockFor(0) != nullptr; }));
    EXPECT_EQ(viewer->chunkList()->blockFor(0)->text(), u"AB"_qs);
    EXPECT_EQ(viewer->chunkList()->blockFor(0)->palette().color(QPalette::Text), Desk::text());
    EXPECT_TRUE(find(u"text_viewer_copy"_qs)->isVisible());
    EXPECT_EQ(find<QAbstractButton>(u"text_viewer_copy"_qs)->toolTip(), u"Copy to new note"_qs);
    // Opening stamps the record; the viewer keeps the one it was given.
    EXPECT_EQ(notes->entries({.filter = NotesFilter::files})[0].file().lastOpenedAt, clock->nowMs());

    QByteArray lines;
    for (int i = 0; i < 1234; ++i)
        lines += "<row/>\n";
    TextFileViewerScreen *data = openText(store(u"data.xml"_qs, lines));
    ASSERT_TRUE(data);
    // Each row is 7 bytes, so 1,234 rows make 8,638 bytes, which is 8.4 when divided by 1,024. The
    // line break at the very end does not start a further line, or the count would be 1,235.
    EXPECT_EQ(header(), u"UTF-8 · 1,234 lines · 8.4 KB"_qs);
    EXPECT_EQ(data->chunkList()->blockFor(0)->font().styleHint(), QFont::Monospace);
    // Markup in a file is text like any other.
    EXPECT_TRUE(data->chunkList()->blockFor(0)->text().startsWith(u"<row/>\n<row/>\n"_qs));
}

TEST_F(TextViewerTest, EmptyMissingAndOversizedFilesGetTheirViews)
{
    openText(store(u"empty.txt"_qs, {}));
    ASSERT_TRUE(message());
    EXPECT_EQ(message()->title(), u"This file is empty"_qs);
    // An empty file is no failure: there is no offer to open it elsewhere, and the copy button
    // stays.
    EXPECT_FALSE(message()->findChild<QWidget *>(u"file_viewer_open_elsewhere"_qs));
    EXPECT_TRUE(find(u"text_viewer_copy"_qs)->isVisible());

    const VaultFile gone = store(u"gone.txt"_qs, "soon gone");
    // Only the file goes; the record in the store stays, which is what lets the viewer open and
    // find nothing on disk.
    QFile::remove(diskPath(gone));
    openText(gone);
    ASSERT_TRUE(message());
    EXPECT_EQ(message()->title(), u"This file is missing"_qs);
    EXPECT_EQ(message()->message(), u"It is no longer on this phone."_qs);
    EXPECT_FALSE(find(u"text_viewer_copy"_qs)->isVisible());

    // The record says 10 bytes; the file on disk has grown past the limit since.
    const VaultFile grown = store(u"grown.txt"_qs, "ten bytes!");
    notes_files::write(diskPath(grown), QByteArray(5'242'881, 'g'));
    auto *viewer = openText(grown);
    ASSERT_TRUE(viewer);
    EXPECT_EQ(viewer->state(), TextFileViewerScreen::State::tooLarge);
    EXPECT_EQ(message()->title(), u"This text file is too large to show here"_qs);
    // Size and limit read the same here because the file is a single byte over 5 × 1,024 × 1,024,
    // and the text is rounded to one decimal.
    EXPECT_EQ(message()->message(), u"It is 5.0 MB. Stellwick shows text files up to 5.0 MB."_qs);
    EXPECT_TRUE(message()->findChild<QWidget *>(u"file_viewer_open_elsewhere"_qs));
}

TEST_F(TextViewerTest, TheLimitIsExactAndHeldByTheHandleThatReads)
{
    const VaultFile atLimit = store(u"limit.txt"_qs, QByteArray(5'242'880, 'a'));
    TextFileViewerScreen *viewer = openText(atLimit);
    ASSERT_TRUE(viewer);
    EXPECT_EQ(viewer->state(), TextFileViewerScreen::State::ready);
    EXPECT_EQ(viewer->content()->text.size(), 5'242'880);
    // The text has no line break at all, yet it is still split: 5,242,880 units over 874 chunks is
    // just under 6,000 each. Chunks therefore can't depend on the file having lines.
    EXPECT_EQ(viewer->content()->chunkCount(), 874);
    EXPECT_EQ(header(), u"UTF-8 · 1 line · 5.0 MB"_qs);

    const QString over = tempDir() + u"/over.txt"_qs;
    notes_files::write(over, QByteArray(5'242'881, 'a'));
    const TextFileLoad tooLarge = awaitOk(TextFileViewerScreen::readFile(over));
    // Too large is an ordinary result with no content and the size filled in, not an exception;
    // unreadable files, further down, throw.
    EXPECT_FALSE(tooLarge.content);
    EXPECT_EQ(tooLarge.sizeOnDisk, 5'242'881);

    // A file that reports fewer bytes than it gives, as one growing after the size check does:
    // the read stops one byte past the limit.
    const TextFileRead grows
        = TextFileRead::read(u"/proc/self/task/"_qs + QString::number(::gettid()) + u"/status"_qs, 100);
    // Files under /proc report a size of 0 but deliver text when read, so a check of the size
    // alone would let this one pass. With a limit of 100 the read ends at byte 101, and the bytes
    // already read are not handed out.
    EXPECT_TRUE(grows.tooLarge);
    EXPECT_TRUE(grows.bytes.isEmpty());
    EXPECT_EQ(grows.sizeOnDisk, 101);

    // Only regular files are read: not a pipe put in the file's place, not a link.
    const QString pipe = tempDir() + u"/pipe.txt"_qs;
    // An ordinary blocking open of a pipe waits until someone opens it for writing. Nobody does
    // here, so a reader that opened it that way would hang the test rather than fail it.
    ASSERT_EQ(::mkfifo(QFile::encodeName(pipe).constData(), 0600), 0);
    EXPECT_TRUE(awaitThrows<NotesFileError>(TextFileViewerScreen::readFile(pipe)));
    // A regular file whose read itself fails.
    EXPECT_TRUE(awaitThrows<NotesFileError>(TextFileViewerScreen::readFile(u"/proc/self/mem"_qs)));
    const QString link = tempDir() + u"/link.txt"_qs;
    ASSERT_TRUE(QFile::link(over, link));
    // The link leads to the oversized file written above. Had it been followed, the result would
    // be a too-large load and not an exception, so this tells refusal of the link apart from
    // refusal of its target.
    EXPECT_TRUE(awaitThrows<NotesFileError>(TextFileViewerScreen::readFile(link)));

    const VaultFile replaced = store(u"replaced.txt"_qs, "text");
    QFile::remove(diskPath(replaced));
    ASSERT_TRUE(QFile::link(over, diskPath(replaced)));
    viewer = openText(replaced);
    ASSERT_TRUE(viewer);
    // The same distinction through the viewer: following the link would end in the tooLarge state.
    EXPECT_EQ(viewer->state(), TextFileViewerScreen::State::failed);
    EXPECT_EQ(message()->title(), u"This file couldn't be read"_qs);
    EXPECT_TRUE(message()->findChild<QWidget *>(u"file_viewer_open_elsewhere"_qs));
}

TEST_F(TextViewerTest, AFileWhoseLookUpFailsCouldNotBeRead)
{
    // The file is there when the viewer is chosen; asking for its length then fails.
    const VaultFile file = store(u"notes.txt"_qs, "text");
    const QString path = diskPath(file);
    // The hook returns an error number, or 0 to let the operation go on. Matching both the
    // operation and the path leaves the store's other file work untouched.
    NotesFileSystem::setFaultForTests([path](NotesFileSystem::Operation operation, const QString &at) {
        return operation == NotesFileSystem::Operation::stat && at == path ? EIO : 0;
    });
    TextFileViewerScreen *viewer = openText(file);
    // The hook is set through a static call and outlives the fixture, so it is cleared before the
    // first ASSERT, which could leave the test early.
    NotesFileSystem::setFaultForTests({});
    ASSERT_TRUE(viewer);
    EXPECT_EQ(viewer->state(), TextFileViewerScreen::State::failed);
    ASSERT_TRUE(message());
    EXPECT_EQ(message()->title(), u"This file couldn't be read"_qs);
    EXPECT_TRUE(message()->findChild<QWidget *>(u"file_viewer_open_elsewhere"_qs));
}

TEST_F(TextViewerTest, OnlyChunksOnScreenAreBuilt)
{
    QByteArray bytes;
    for (int i = 0; i < 100'000; ++i)
        bytes += "line " + QByteArray::number(i) + '\n';
    TextFileViewerScreen *viewer = openText(store(u"long.log"_qs, bytes));
    ASSERT_TRUE(viewer);
    // The lines add up to 1,088,890 bytes, from 600,000 for the fixed six characters of each and
    // 488,890 for the digits, hence 1.0 MB.
    EXPECT_EQ(header(), u"UTF-8 · 100,000 lines · 1.0 MB"_qs);
    TextChunkList *list = viewer->chunkList();
    ASSERT_TRUE(waitUntil([list] { return !list->builtChunks().isEmpty(); }));
    const QList<int> first = list->builtChunks();
    EXPECT_EQ(first.first(), 0);
    EXPECT_LT(first.size(), 5);
    EXPECT_TRUE(list->blockFor(0)->text().startsWith(u"line 0\nline 1\n"_qs));

    // Measured chunks correct the estimated height, so the end may move while scrolling to it.
    for (int round = 0;
         round == 0 || (round < 5 && list->verticalScrollBar()->value() != list->verticalScrollBar()->maximum());
         ++round) {
        // One round runs in any case. More follow while the maximum has moved away from the
        // position, and the cap of five keeps a height that never settles from looping forever.
        list->verticalScrollBar()->setValue(list->verticalScrollBar()->maximum());
        settle();
    }
    const QList<int> last = list->builtChunks();
    EXPECT_LT(last.size(), 5);
    EXPECT_EQ(last.last(), viewer->content()->chunkCount() - 1);
    // Blocks that scroll out of view are dropped again, so a block pointer must not be kept across
    // scrolling.
    EXPECT_FALSE(list->blockFor(0));
    EXPECT_TRUE(list->blockFor(last.last())->text().endsWith(u"line 99999"_qs));
}

TEST_F(TextViewerTest, CopyToNewNoteKeepsSurrogatePairsWhole)
{
    // 199,999 units, a pair at 199,999 and 200,000, then the rest: 250,000 units in all.
    const QByteArray bytes = QByteArray(199'999, 'a') + "\xF0\x9F\x98\x80" + QByteArray(49'999, 'b');
    TextFileViewerScreen *viewer = openText(store(u"notes.old.txt"_qs, bytes));
    ASSERT_TRUE(viewer);
    // The four UTF-8 bytes in the middle become two UTF-16 units, so 199,999 + 2 + 49,999 gives
    // 250,000.
    ASSERT_EQ(viewer->content()->text.size(), 250'000);
    copyThroughTheEditor(viewer);
    const std::optional<Note> note = onlyNote();
    ASSERT_TRUE(note);
    EXPECT_EQ(note->title, u"notes.old"_qs);
    // A cut at 200,000 would keep the first half of the pair and lose the second, so the copy
    // stops one unit earlier.
    EXPECT_EQ(note->body.size(), 199'999);
    EXPECT_EQ(note->body, QString(199'999, u'a'));
    EXPECT_EQ(snackText(), u"Only the first 200,000 characters were copied."_qs);
    EXPECT_FALSE(viewer->copying());
    EXPECT_TRUE(find(u"text_viewer_copy"_qs)->isEnabled());
}

TEST_F(TextViewerTest, CopyCutsAndTitles)
{
    const QString pairAtCut = QString(199'999, u'a') + QString::fromUtf8("\xF0\x9F\x98\x80") + u'b';
    // Each row holds the text, the length kept and whether it was cut. Exactly 200,000 units is
    // not a cut. The last text has 200,002 units and loses one more than the limit demands,
    // because its pair lies across the cut.
    const QList<std::tuple<QString, int, bool>> bodies{
        {u"short"_qs, 5, false},
        {QString(200'000, u'x'), 200'000, false},
        {QString(250'000, u'x'), 200'000, true},
        {pairAtCut, 199'999, true},
    };
    for (const auto &[text, length, cut] : bodies) {
        const auto [body, wasCut] = TextFileViewerScreen::copyBody(text);
        EXPECT_EQ(body, text.first(length));
        EXPECT_EQ(wasCut, cut) << length;
    }
    // Only the last suffix is dropped, and a dot at the start does not count as one, so a name
    // like .env never becomes an empty title.
    const QList<std::pair<QString, QString>> titles{{u"notes.old.txt"_qs, u"notes.old"_qs}, {u".env"_qs, u".env"_qs},
        {u"README"_qs, u"README"_qs}, {u"report.txt"_qs, u"report"_qs}};
    for (const auto &[name, title] : titles)
        EXPECT_EQ(TextFileViewerScreen::copyTitle(name), title) << name.toStdString();
}

TEST_F(TextViewerTest, ACopyThatFailsToSaveIsLogged)
{
    TextFileViewerScreen *viewer = openText(store(u"short.txt"_qs, "hello"));
    ASSERT_TRUE(viewer);
    // Set after the file has been stored and opened, so that the import is not the thing that
    // fails.
    failWrites(EIO, u"/notes/"_qs);
    copyThroughTheEditor(viewer);
    EXPECT_TRUE(loggedStartingWith(u"[TextFileViewer] copy to note: "_qs));
    EXPECT_FALSE(viewer->copying());
    // The failure reaches the log only; the user gets no bar, and the viewer is ready for another
    // copy.
    EXPECT_TRUE(snackText().isEmpty());
}

} // namespace
