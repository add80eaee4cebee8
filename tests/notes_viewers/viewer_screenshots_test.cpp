/*
 * Opens PDF, picture and text files in their viewers and saves the window as an image for each
 * normal view and each failure view. All files are prepared and imported once, then the same
 * records are opened in a dark and a light pass. A view that needs no input goes through one
 * helper that opens, waits, saves and leaves; the PDF search and password views are walked through
 * by hand, since they need typing between those steps. Each view has to be left before the next
 * one opens.
 */
#include "screens/file_viewer/file_viewer_message.h"
#include "screens/file_viewer/image_pan_zoom_view.h"
#include "screens/file_viewer/image_viewer_screen.h"
#include "screens/file_viewer/pdf_document_view.h"
#include "screens/file_viewer/pdf_text_searcher.h"
#include "screens/file_viewer/pdf_viewer_screen.h"
#include "screens/file_viewer/text_chunk_list.h"
#include "screens/file_viewer/text_file_viewer_screen.h"
#include "ui/app_colors.h"
#include "ui/app_theme.h"

#include "pdf_test_files.h"
#include "picture_test_files.h"
#include "screenshots.h"
#include "viewer_fixture.h"

#include <QAbstractButton>
#include <QBuffer>
#include <QFile>
#include <QImage>
#include <QLineEdit>
#include <QPainter>

using namespace Qt::StringLiterals;

namespace {

using namespace pdf_test_files;

// Pictures of every viewer and every failure view, for a person to look at, in both themes. The
// views pick their colours when they are built, so each theme opens its files anew.
class ViewerScreenshots : public ViewerTest
{
protected:
    void TearDown() override
    {
        // The theme is shared by the whole process and the test ends in the light one, so it is
        // set back for whatever runs next.
        AppColors::setDark(true);
        ViewerTest::TearDown();
    }

    QString made(const QString &name) const { return tempDir() + u"/made/"_s + name; }

    // Opens the file, waits for the condition on the page on top, saves the window and leaves.
    template <typename Screen>
    void shoot(const VaultFile &file, const QString &name, const std::function<bool(Screen *)> &shown)
    {
        openFile(file);
        auto *screen = qobject_cast<Screen *>(topPage());
        // Leaves only this helper, not the test, so a wrong page costs one picture and the
        // remaining ones are still tried.
        ASSERT_TRUE(screen) << name.toStdString();
        // A view that never gets ready is a recorded failure, yet its picture is saved all the
        // same and the page is left, which shows how far it got.
        EXPECT_TRUE(waitUntil([&] { return shown(screen); })) << name.toStdString();
        settle();
        save(name);
        leave();
    }

    // The suffix follows the current theme, so the second pass doesn't overwrite the pictures of
    // the first.
    void save(const QString &name) { saveScreenshot(*window, name + (AppColors::isDark() ? u"_dark"_s : u"_light"_s)); }

    void leave()
    {
        // The first route is the home page and has to stay. Settling after each pop lets the
        // closed page's coroutine run on before the next route is looked at.
        while (navigator->routes().size() > 1) {
            navigator->pop();
            settle();
        }
        // Popping the page is not yet the end of the opening: the flag is raised when the viewer's
        // coroutine returns, and the next opening clears it again.
        EXPECT_TRUE(waitUntil([this] { return openEnded(); }));
    }

    VaultFile gone(const QString &name)
    {
        const VaultFile file = store(name, "soon gone");
        // The record survives the removal, so the viewer is opened for a file that isn't there.
        QFile::remove(diskPath(file));
        return file;
    }

    static QByteArray picture()
    {
        QImage image(900, 600, QImage::Format_RGB32);
        // A white quarter at the top left and an orange one at the bottom right on blue make a
        // picture that looks different when turned or mirrored.
        image.fill(QColor(30, 120, 200));
        QPainter painter(&image);
        painter.fillRect(QRect(0, 0, 450, 300), Qt::white);
        painter.fillRect(QRect(450, 300, 450, 300), QColor(240, 160, 40));
        // Painting must be finished before the image is saved; the painter would otherwise still
        // be active on it.
        painter.end();
        QByteArray bytes;
        QBuffer buffer(&bytes);
        buffer.open(QIODevice::WriteOnly);
        image.save(&buffer, "PNG");
        return bytes;
    }

    // Takes a plain widget so that it fits the PDF, picture and text screens alike. It tells that
    // some message is up, not which one.
    static bool failureShown(QWidget *screen) { return screen->findChild<FileViewerMessage *>() != nullptr; }
};

TEST_F(ViewerScreenshots, EveryViewerAndFailureViewInBothThemes)
{
    const QString plain = makePdf(made(u"plain.pdf"_s), 3, 6);
    const QString locked = encrypted(plain, u"secret"_s, made(u"locked.pdf"_s));
    QByteArray prose;
    for (int line = 0; line < 60; ++line)
        prose += "Line " + QByteArray::number(line + 1)
            + ": a sentence long enough to wrap at the window's width, so the picture shows how wrapped lines "
              "and their spacing look beside short ones.\n";
    QByteArray json = "{\n";
    for (int row = 0; row < 60; ++row)
        json += "  \"key" + QByteArray::number(row) + "\": [1, 2, 3],\n";
    // The last entry has no comma after it, which keeps the file valid JSON after the sixty rows
    // that end in one.
    json += "  \"last\": true\n}\n";

    const VaultFile report = store(u"report.pdf"_s, notes_files::read(plain));
    const VaultFile lockedFile = store(u"locked.pdf"_s, notes_files::read(locked));
    const VaultFile cut = store(u"cut.pdf"_s, notes_files::read(truncated(plain, made(u"cut.pdf"_s))));
    const VaultFile photo = store(u"photo.png"_s, picture());
    // The name makes it open in the picture viewer, and the content then can't be decoded.
    const VaultFile notPicture = store(u"not really.png"_s, "just some text");
    const VaultFile hugePicture = store(u"huge.gif"_s, picture_test_files::wideScreenGif());
    const VaultFile notesText = store(u"notes.txt"_s, prose);
    const VaultFile settingsJson = store(u"settings.json"_s, json);
    const VaultFile emptyText = store(u"empty.txt"_s, {});
    const VaultFile grown = store(u"grown.txt"_s, "ten bytes!");
    // Written over the stored file after the import: the record still says ten bytes, while the
    // disk holds one byte more than 5 × 1,024 × 1,024.
    notes_files::write(diskPath(grown), QByteArray(5'242'881, 'g'));
    const VaultFile gonePdf = gone(u"gone.pdf"_s);
    const VaultFile goneImage = gone(u"gone.png"_s);
    const VaultFile goneText = gone(u"gone.txt"_s);

    for (const bool dark : {true, false}) {
        AppColors::setDark(dark);
        // The program's root gives every page the theme's palette and font; the fixture's window
        // stands in for it.
        const AppTheme &theme = dark ? AppTheme::darkTheme() : AppTheme::lightTheme();
        window->setPalette(theme.palette());
        window->setFont(theme.font());
        // The page count can be known before anything is drawn, so the image of the first page is
        // asked for as well; otherwise the picture might show a blank page.
        const auto pageShown
            = [](PdfViewerScreen *screen) { return screen->pageCount() && screen->viewer()->pageImage(0).has_value(); };
        shoot<PdfViewerScreen>(report, u"file_viewer_pdf"_s, pageShown);

        openFile(report);
        auto *pdf = qobject_cast<PdfViewerScreen *>(topPage());
        ASSERT_TRUE(pdf);
        ASSERT_TRUE(waitUntil([&] { return pageShown(pdf); }));
        pdf->openSearch();
        // The search field is looked up only after the search has been opened on the line before.
        pdf->findChild<QLineEdit *>(u"pdf_search_field"_s)->setText(word);
        // All three are needed for a complete picture: the search has finished, the rectangles of
        // its hits on the first page are loaded, and the page itself is drawn.
        ASSERT_TRUE(waitUntil([&] {
            return !pdf->searcher()->isRunning() && pdf->searcher()->rectsLoaded(0) && pdf->viewer()->pageImage(0);
        }));
        settle();
        save(u"file_viewer_pdf_search"_s);
        leave();

        openFile(lockedFile);
        // The password is asked for in a dialog above the viewer's page, so it is found through
        // the top route and not through the page.
        ASSERT_TRUE(waitUntil([this] { return inDialog(u"pdf_password_field"_s); }));
        save(u"file_viewer_pdf_password"_s);
        inDialog<QLineEdit>(u"pdf_password_field"_s)->setText(u"wrong"_s);
        inDialog<QAbstractButton>(u"pdf_password_open"_s)->click();
        // An emptied field is the sign that the password was refused, since it held "wrong" a
        // moment ago. It is looked up anew on each try, so no pointer is kept should the dialog be
        // replaced.
        ASSERT_TRUE(waitUntil([this] {
            const auto *field = inDialog<QLineEdit>(u"pdf_password_field"_s);
            return field && field->text().isEmpty();
        }));
        settle();
        save(u"file_viewer_pdf_password_wrong"_s);
        inDialog<QAbstractButton>(u"pdf_password_cancel"_s)->click();
        settle();
        // Cancelling closes the dialog but not the viewer, whose page then shows the protected
        // message.
        ASSERT_TRUE(waitUntil([this] { return failureShown(topPage()); }));
        save(u"file_viewer_pdf_protected"_s);
        leave();

        shoot<PdfViewerScreen>(cut, u"file_viewer_pdf_damaged"_s, failureShown);
        shoot<PdfViewerScreen>(gonePdf, u"file_viewer_pdf_missing"_s, failureShown);

        shoot<ImageViewerScreen>(photo, u"file_viewer_image"_s,
            [](ImageViewerScreen *screen) { return !screen->picture()->image().isNull(); });
        shoot<ImageViewerScreen>(notPicture, u"file_viewer_image_damaged"_s, failureShown);
        shoot<ImageViewerScreen>(hugePicture, u"file_viewer_image_too_large"_s, failureShown);
        shoot<ImageViewerScreen>(goneImage, u"file_viewer_image_missing"_s, failureShown);

        // The ready state alone is too early for a picture; the first block of text must have been
        // built too.
        const auto textShown = [](TextFileViewerScreen *screen) {
            return screen->state() == TextFileViewerScreen::State::ready && screen->chunkList()
                && screen->chunkList()->blockFor(0);
        };
        shoot<TextFileViewerScreen>(notesText, u"file_viewer_text"_s, textShown);
        shoot<TextFileViewerScreen>(settingsJson, u"file_viewer_text_data"_s, textShown);
        // The empty file's view is built from the same message widget as the failures, so the
        // failure condition serves for it.
        shoot<TextFileViewerScreen>(emptyText, u"file_viewer_text_empty"_s, failureShown);
        shoot<TextFileViewerScreen>(grown, u"file_viewer_text_too_large"_s, failureShown);
        shoot<TextFileViewerScreen>(goneText, u"file_viewer_text_missing"_s, failureShown);
    }
}

} // namespace
