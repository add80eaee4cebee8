#include "screens/file_viewer/file_viewer_message.h"
#include "screens/file_viewer/image_pan_zoom_view.h"
#include "screens/file_viewer/image_viewer_screen.h"
#include "screens/file_viewer/pdf_viewer_screen.h"
#include "screens/file_viewer/text_file_viewer_screen.h"
#include "widgets/notes/file_tile.h"

#include "pdf_test_files.h"
#include "viewer_fixture.h"

#include <QBuffer>
#include <QDir>
#include <QFile>
#include <QImage>
#include <sys/stat.h>

namespace {

QByteArray pngOf(QSize size)
{
    QImage image(size, QImage::Format_RGB32);
    image.fill(Qt::darkCyan);
    QByteArray bytes;
    QBuffer buffer(&bytes);
    buffer.open(QIODevice::WriteOnly);
    EXPECT_TRUE(image.save(&buffer, "PNG"));
    return bytes;
}

// Every viewer and the list's pictures read a stored file only when it is a regular file at its
// path: a link there would show a file from outside the vault, and a pipe would hold the reader.
class StoredFileReadingTest : public ViewerTest
{
protected:
    enum class Swap { link, pipe, linkedFolder };

    // Puts a link to a good file outside the vault, or a pipe nobody writes to, in the stored
    // file's place, or a link to a folder outside holding a good file of its name in place of the
    // stored file's folder.
    void swapInto(const VaultFile &file, Swap swap, const QByteArray &outsideBytes)
    {
        const QString path = diskPath(file);
        if (swap == Swap::linkedFolder) {
            const QString folder = path.left(path.lastIndexOf(u'/'));
            const QString outside = tempDir() + u"/outside-"_qs + file.id;
            notes_files::write(outside + u'/' + file.storedName, outsideBytes);
            ASSERT_TRUE(QDir(folder).removeRecursively());
            ASSERT_TRUE(QFile::link(outside, folder));
            return;
        }
        ASSERT_TRUE(QFile::remove(path));
        if (swap == Swap::pipe) {
            ASSERT_EQ(::mkfifo(QFile::encodeName(path).constData(), 0600), 0);
            return;
        }
        const QString outside = tempDir() + u"/outside-"_qs + file.displayName;
        notes_files::write(outside, outsideBytes);
        ASSERT_TRUE(QFile::link(outside, path));
    }

    FileViewerMessage *failureOn(QWidget *page) const
    {
        FileViewerMessage *message = nullptr;
        waitUntil([&] { return (message = page->findChild<FileViewerMessage *>()) && message->isVisible(); });
        return message;
    }
};

TEST_F(StoredFileReadingTest, ViewersAndListPicturesReadOnlyRegularFilesNeverLinks)
{
    const QByteArray picture = pngOf({40, 30});
    const QByteArray pdf = notes_files::read(pdf_test_files::makePdf(tempDir() + u"/made/plain.pdf"_qs, 1));
    for (const Swap swap : {Swap::link, Swap::pipe, Swap::linkedFolder}) {
        SCOPED_TRACE(swap == Swap::link ? "link" : swap == Swap::pipe ? "pipe" : "linked folder");

        const VaultFile image = store(u"photo.png"_qs, picture);
        swapInto(image, swap, picture);
        EXPECT_TRUE(FileThumbnail::decode(diskPath(image)).isNull());
        openFile(image);
        auto *imageViewer = qobject_cast<ImageViewerScreen *>(topPage());
        ASSERT_TRUE(imageViewer);
        FileViewerMessage *failure = failureOn(imageViewer);
        ASSERT_TRUE(failure);
        EXPECT_EQ(failure->title(), u"This image can't be shown here"_qs);
        EXPECT_TRUE(imageViewer->picture()->image().isNull());
        navigator->pop();
        settle();

        const VaultFile document = store(u"report.pdf"_qs, pdf);
        swapInto(document, swap, pdf);
        openFile(document);
        auto *pdfViewer = qobject_cast<PdfViewerScreen *>(topPage());
        ASSERT_TRUE(pdfViewer);
        failure = failureOn(pdfViewer);
        ASSERT_TRUE(failure);
        EXPECT_EQ(failure->title(), u"This PDF can't be shown here"_qs);
        EXPECT_FALSE(pdfViewer->pageCount());
        navigator->pop();
        settle();

        const VaultFile text = store(u"words.txt"_qs, "inside");
        swapInto(text, swap, "outside");
        openFile(text);
        auto *textViewer = qobject_cast<TextFileViewerScreen *>(topPage());
        ASSERT_TRUE(textViewer);
        waitUntil([&] { return textViewer->state() != TextFileViewerScreen::State::loading; });
        EXPECT_EQ(textViewer->state(), TextFileViewerScreen::State::failed);
        EXPECT_FALSE(textViewer->content());
        navigator->pop();
        settle();
    }
}

} // namespace
