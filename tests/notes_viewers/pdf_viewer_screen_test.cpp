#include "navigation/navigator.h"
#include "navigation/route.h"
#include "screens/file_viewer/file_viewer_message.h"
#include "screens/file_viewer/file_viewer_screen.h"
#include "screens/file_viewer/pdf_document_view.h"
#include "screens/file_viewer/pdf_search_bar.h"
#include "screens/file_viewer/pdf_text_searcher.h"
#include "screens/file_viewer/pdf_viewer_screen.h"
#include "screens/file_viewer/pdf_worker_process.h"
#include "ui/app_colors.h"
#include "ui/app_theme.h"
#include "widgets/desk/desk.h"

#include "pdf_test_files.h"
#include "screenshots.h"
#include "viewer_fixture.h"

#include <csignal>
#include <QAbstractButton>
#include <QDirIterator>
#include <QLabel>
#include <QLineEdit>
#include <QPointer>
#include <QProcess>
#include <QScopeGuard>
#include <QScrollBar>
#include <QStyle>
#include <QTest>

using namespace Qt::StringLiterals;

namespace {

using namespace pdf_test_files;

// The viewer fixture's store and window, with the PDF viewer's own steps.
class PdfViewerScreenTest : public ViewerTest
{
protected:
    void TearDown() override
    {
        if (viewer())
            closeViewer();
        PdfWorkerProcess::setProgramPathForTests(std::nullopt);
        ViewerTest::TearDown();
    }

    QString made(const QString &name) const { return tempDir() + u"/made/"_s + name; }

    VaultFile storePdf(const QString &path, const QString &name) { return store(name, notes_files::read(path)); }

    VaultFile current(const VaultFile &file) const
    {
        for (const VaultEntry &entry : notes->entries({.filter = NotesFilter::files}))
            if (entry.file().id == file.id)
                return entry.file();
        ADD_FAILURE() << "no such file";
        return file;
    }

    PdfViewerScreen *viewer() const { return qobject_cast<PdfViewerScreen *>(topPage()); }

    PdfViewerScreen *openViewer(const VaultFile &file)
    {
        openFile(file);
        // A password prompt may already stand above it.
        EXPECT_TRUE(viewer()) << "no PDF viewer was pushed";
        return viewer();
    }

    // Closes the page and waits until what its closing stored is on disk.
    void closeViewer()
    {
        navigator->removeRoute(navigator->routeOf(viewer()));
        ASSERT_TRUE(waitUntil([this] { return openEnded(); }));
        settle();
        awaitOk(notes->flush());
    }

    static bool opened(PdfViewerScreen *screen)
    {
        return waitUntil([screen] { return screen->pageCount().has_value(); });
    }

    QString dialogText(const QString &key) const
    {
        const auto *label = inDialog<QLabel>(key);
        return label && !label->isHidden() ? label->text() : QString();
    }

    void answerPassword(const QString &text)
    {
        ASSERT_TRUE(waitUntil([this] { return inDialog(u"pdf_password_field"_s); })) << "no password prompt";
        inDialog<QLineEdit>(u"pdf_password_field"_s)->setText(text);
        inDialog<QAbstractButton>(u"pdf_password_open"_s)->click();
        settle();
    }

    // The pill's text while it shows above the pages.
    static QString pill(PdfViewerScreen *screen)
    {
        const auto *indicator = screen->findChild<QAbstractButton *>(u"pdf_page_indicator"_s);
        if (!indicator || !indicator->isVisible())
            return {};
        return screen->childAt(indicator->mapTo(screen, indicator->rect().center())) == indicator ? indicator->text()
                                                                                                  : QString();
    }

    // The document's process ends as a crash or the system's memory killer ends it.
    static void killWorker(PdfViewerScreen *screen)
    {
        const auto *process = screen->viewer()->worker()->findChild<QProcess *>();
        ASSERT_TRUE(process);
        ASSERT_EQ(::kill(pid_t(process->processId()), SIGKILL), 0);
    }

    // A page loaded to the process's memory limit takes seconds, and a minute on a busy machine
    // in a sanitized build: only a hang takes longer than this.
    static bool failed(PdfViewerScreen *screen)
    {
        return waitUntil([screen] { return screen->findChild<FileViewerMessage *>(); }, std::chrono::minutes(3));
    }

    // The "File info" values, each as "label: value".
    QStringList infoValues(PdfViewerScreen *screen)
    {
        screen->findChild<QAbstractButton *>(u"file_viewer_more"_s)->click();
        settle();
        click(inDialog(u"file_viewer_menu_info"_s));
        QStringList values;
        for (const QLabel *label : navigator->topRoute()->content()->findChildren<QLabel *>(u"file_info_value"_s))
            values << label->accessibleName() + u": "_s + label->text();
        click(inDialog(u"file_info_close"_s));
        return values;
    }

    // The "More options" rows, top to bottom.
    QStringList menuTexts(PdfViewerScreen *screen)
    {
        screen->findChild<QAbstractButton *>(u"file_viewer_more"_s)->click();
        settle();
        QStringList texts;
        if (const Route *top = navigator->topRoute(); top && top->kind() == RouteKind::menu) {
            for (const QAbstractButton *row : top->content()->findChildren<QAbstractButton *>())
                texts.append(row->text());
            navigator->pop();
            settle();
        }
        return texts;
    }
};

TEST_F(PdfViewerScreenTest, PasswordIsAskedAgainAfterAWrongOneAndAfterCancelThroughEnterPassword)
{
    const VaultFile file
        = storePdf(encrypted(makePdf(made(u"plain.pdf"_s), 3), u"secret"_s, made(u"locked.pdf"_s)), u"locked.pdf"_s);
    // The program's root gives its pages the theme's palette.
    window->setPalette(AppTheme::darkTheme().palette());
    PdfViewerScreen *screen = openViewer(file);
    ASSERT_TRUE(waitUntil([this] { return inDialog(u"pdf_password_field"_s); }));
    EXPECT_EQ(dialogText(u"pdf_password_message"_s), u"This PDF is protected with a password.");
    // Hidden characters are bullets, and the field keeps the theme's colours.
    const auto *field = inDialog<QLineEdit>(u"pdf_password_field"_s);
    EXPECT_EQ(field->style()->styleHint(QStyle::SH_LineEdit_PasswordCharacter, nullptr, field), 0x2022);
    EXPECT_EQ(field->palette().color(QPalette::Base), AppTheme::darkTheme().palette().color(QPalette::Base));
    // An empty field does not submit; blanks are a password like any other.
    inDialog<QAbstractButton>(u"pdf_password_open"_s)->click();
    settle();
    EXPECT_TRUE(inDialog(u"pdf_password_field"_s));
    answerPassword(u"   "_s);
    ASSERT_TRUE(waitUntil([this] { return inDialog(u"pdf_password_field"_s); }));
    EXPECT_EQ(dialogText(u"pdf_password_message"_s), u"That password didn't work. Try again.");
    answerPassword(u"Secret"_s);
    ASSERT_TRUE(waitUntil([this] { return inDialog(u"pdf_password_field"_s); }));
    EXPECT_EQ(dialogText(u"pdf_password_message"_s), u"That password didn't work. Try again.");
    inDialog<QAbstractButton>(u"pdf_password_cancel"_s)->click();
    settle();

    auto *failure = screen->findChild<FileViewerMessage *>();
    ASSERT_TRUE(failure);
    EXPECT_EQ(failure->title(), u"This PDF is protected with a password");
    EXPECT_EQ(failure->message(), u"Enter the password to read it, or open it in another app.");
    EXPECT_TRUE(failure->findChild<QWidget *>(u"file_viewer_open_elsewhere"_s));
    EXPECT_FALSE(screen->pageCount());
    failure->findChild<QAbstractButton *>(u"pdf_enter_password"_s)->click();
    settle();
    ASSERT_TRUE(waitUntil([this] { return inDialog(u"pdf_password_field"_s); }));
    EXPECT_EQ(dialogText(u"pdf_password_message"_s), u"This PDF is protected with a password.");
    EXPECT_EQ(screen->generation(), 1);
    answerPassword(u"secret"_s);
    ASSERT_TRUE(opened(screen));
    EXPECT_EQ(screen->pageCount(), 3);
    EXPECT_EQ(pill(screen), u"1 / 3");
    closeViewer();

    // Neither the log nor anything written to the data folder holds a password that was typed.
    for (const QString &line : logLines())
        EXPECT_FALSE(line.contains(u"ecret"_s) || line.contains(u"   "_s)) << line.toStdString();
    QDirIterator files(dataDir(), QDir::Files, QDirIterator::Subdirectories);
    while (files.hasNext()) {
        const QString path = files.next();
        if (!path.endsWith(u".pdf"_s)) {
            EXPECT_FALSE(notes_files::read(path).contains("ecret")) << path.toStdString();
        }
    }
}

TEST_F(PdfViewerScreenTest, GoToPageTakesDigitsWithinTheDocument)
{
    PdfViewerScreen *screen = openViewer(storePdf(makePdf(made(u"one.pdf"_s), 1), u"one.pdf"_s));
    ASSERT_TRUE(opened(screen));
    auto asking = screen->goToPage();
    settle();
    EXPECT_EQ(dialogText(u"pdf_go_to_page_note"_s), u"This PDF has 1 page");
    auto *field = inDialog<QLineEdit>(u"pdf_go_to_page_field"_s);
    ASSERT_TRUE(field);
    EXPECT_EQ(field->text(), u"1");
    EXPECT_EQ(field->selectedText(), u"1");
    EXPECT_EQ(field->placeholderText(), u"1 to 1");
    for (const QString &typed : {u"2"_s, u"0"_s, u""_s, u"99999999999"_s}) {
        field->setText(typed);
        QTest::keyClick(field, Qt::Key_Return);
        settle();
        EXPECT_EQ(dialogText(u"pdf_go_to_page_error"_s), u"Enter a page from 1 to 1") << typed.toStdString();
    }
    field->clear();
    QTest::keyClicks(field, u"a1-b"_s);
    EXPECT_EQ(field->text(), u"1");
    inDialog<QAbstractButton>(u"pdf_go_to_page_cancel"_s)->click();
    awaitOrFail(std::move(asking));
    closeViewer();

    screen = openViewer(storePdf(makePdf(made(u"forty.pdf"_s), 40), u"forty.pdf"_s));
    ASSERT_TRUE(opened(screen));
    EXPECT_EQ(menuTexts(screen), (QStringList{u"Go to page"_s, u"Open in another app"_s, u"File info"_s}));
    asking = screen->goToPage();
    settle();
    EXPECT_EQ(dialogText(u"pdf_go_to_page_note"_s), u"This PDF has 40 pages");
    inDialog<QLineEdit>(u"pdf_go_to_page_field"_s)->setText(u"007"_s);
    inDialog<QAbstractButton>(u"pdf_go_to_page_go"_s)->click();
    awaitOrFail(std::move(asking));
    EXPECT_EQ(screen->currentPage(), 7);
    EXPECT_EQ(pill(screen), u"7 / 40");
}

TEST_F(PdfViewerScreenTest, ThePageOnScreenAtCloseIsWhereTheNextOpeningStarts)
{
    const VaultFile file = storePdf(makePdf(made(u"forty.pdf"_s), 40), u"forty.pdf"_s);
    PdfViewerScreen *screen = openViewer(file);
    ASSERT_TRUE(opened(screen));
    EXPECT_EQ(screen->currentPage(), 1);
    EXPECT_EQ(infoValues(screen).size(), 4) << "no opening before this one";
    screen->viewer()->goToPage(12);
    EXPECT_EQ(pill(screen), u"12 / 40");
    closeViewer();
    const VaultFile closed = current(file);
    EXPECT_EQ(closed.lastPage, 12);

    // Opened again in the same run from the copy a notes list still holds, which no stamp reached.
    clock->advance(60'000);
    screen = openViewer(file);
    ASSERT_TRUE(opened(screen));
    EXPECT_EQ(screen->currentPage(), 12);
    EXPECT_EQ(pill(screen), u"12 / 40");
    EXPECT_EQ(infoValues(screen).mid(4), (QStringList{u"Last opened: Mar 3, 2025 9:00 AM"_s, u"Last page read: 12"_s}));
    closeViewer();

    // A stored page past the end (the file was replaced by a shorter one) opens the last page.
    awaitOk(notes->markOpened(file.id, 999));
    screen = openViewer(current(file));
    ASSERT_TRUE(opened(screen));
    EXPECT_EQ(screen->currentPage(), 40);
}

TEST_F(PdfViewerScreenTest, SearchLabelFollowsTheSearch)
{
    const QString path = makePdf(made(u"seventeen.pdf"_s), 1, 17);
    ASSERT_EQ(pdftotextCount(path), 17);
    PdfViewerScreen *screen = openViewer(storePdf(path, u"seventeen.pdf"_s));
    ASSERT_TRUE(opened(screen));
    screen->findChild<QAbstractButton *>(u"pdf_search_button"_s)->click();
    settle();
    ASSERT_TRUE(screen->searching());
    auto *field = screen->findChild<QLineEdit *>(u"pdf_search_field"_s);
    const auto *label = screen->findChild<QLabel *>(u"pdf_match_label"_s);
    const auto *next = screen->findChild<QAbstractButton *>(u"pdf_next_match"_s);
    const auto *previous = screen->findChild<QAbstractButton *>(u"pdf_previous_match"_s);

    field->setText(u"   "_s);
    EXPECT_EQ(label->text(), u"");
    field->setText(u"zebra"_s);
    EXPECT_EQ(label->text(), u"…");
    ASSERT_TRUE(waitUntil([&] { return !screen->searcher()->isRunning(); }));
    EXPECT_EQ(label->text(), u"0");
    EXPECT_FALSE(next->isEnabled());
    EXPECT_FALSE(previous->isEnabled());

    field->setText(u" Quokka "_s);
    ASSERT_TRUE(waitUntil([&] { return !screen->searcher()->isRunning(); }));
    EXPECT_EQ(label->text(), u"1/17");
    EXPECT_TRUE(next->isEnabled());
    QTest::keyClick(field, Qt::Key_Return);
    EXPECT_EQ(label->text(), u"2/17");
    screen->findChild<QAbstractButton *>(u"pdf_previous_match"_s)->click();
    screen->findChild<QAbstractButton *>(u"pdf_previous_match"_s)->click();
    EXPECT_EQ(label->text(), u"17/17");

    // The bar's texts follow a theme changed while it is open.
    const bool dark = AppColors::isDark();
    AppColors::setDark(!dark);
    EXPECT_EQ(field->palette().color(QPalette::Text), Desk::text());
    EXPECT_EQ(label->palette().color(QPalette::WindowText), Desk::mutedText());
    AppColors::setDark(dark);

    screen->findChild<QAbstractButton *>(u"pdf_close_search"_s)->click();
    EXPECT_FALSE(screen->searching());
    EXPECT_TRUE(screen->searcher()->matches().isEmpty());
    EXPECT_EQ(field->text(), u"");
    EXPECT_EQ(PdfSearchBar::matchLabel(u"x"_s, nullptr), u"");
}

TEST_F(PdfViewerScreenTest, ADocumentThatNeverOpensLeavesTheWindowAnsweringWhileItsProcessBeats)
{
    PdfViewerScreen *screen = openViewer(storePdf(selfListingPageTree(made(u"loop.pdf"_s)), u"loop.pdf"_s));
    ASSERT_TRUE(screen);
    // The document is being tried in a process of its own, which does not come back.
    const auto *probe = screen->findChild<QProcess *>();
    ASSERT_TRUE(probe);
    ASSERT_TRUE(waitUntil([probe] { return probe->state() == QProcess::Running; }));
    // Meanwhile the window answers: its bar, its menus, its events.
    click(screen->findChild<QWidget *>(u"file_viewer_share"_s));
    EXPECT_TRUE(waitUntil([this] { return snackText() == u"Could not open the share menu."; }));
    EXPECT_EQ(menuTexts(screen), (QStringList{u"Go to page"_s, u"Open in another app"_s, u"File info"_s}));

    // The process beats while PDFium works on the opening, so it is given time far past a few
    // seconds and past the silence limit; only the ceiling on one answer would end it. The test's
    // clock runs faster than the real one: each stretch of it waits for a real beat.
    const PdfWorkerProcess *worker = screen->viewer()->worker();
    ASSERT_TRUE(worker);
    for (int moved = 0; moved < 2 * PdfWorkerProcess::silenceLimitMs;) {
        const quint64 read = worker->progress().bytes;
        ASSERT_TRUE(waitUntil([&] { return worker->progress().bytes > read; }));
        for (int look = 0; look < PdfWorkerProcess::silenceLimitMs / 3; look += PdfWorkerProcess::answerCheckMs) {
            clock->advance(PdfWorkerProcess::answerCheckMs);
            moved += PdfWorkerProcess::answerCheckMs;
            settle();
        }
    }
    EXPECT_FALSE(screen->findChild<FileViewerMessage *>());
    EXPECT_FALSE(screen->pageCount());
    EXPECT_EQ(probe->state(), QProcess::Running);
    EXPECT_FALSE(loggedStartingWith(u"[PdfViewer] the document's process"_s));
    closeViewer();

    // PDFium in the program was never held: the next document opens.
    PdfViewerScreen *next = openViewer(storePdf(makePdf(made(u"plain.pdf"_s), 2), u"plain.pdf"_s));
    ASSERT_TRUE(opened(next));
    EXPECT_EQ(next->pageCount(), 2);
}

TEST_F(PdfViewerScreenTest, UnreadableAndMissingFilesGetTheirViews)
{
    const QString plain = makePdf(made(u"plain.pdf"_s), 3);
    for (const QString &path : {empty(made(u"empty.pdf"_s)), truncated(plain, made(u"cut.pdf"_s))}) {
        SCOPED_TRACE(path.toStdString());
        PdfViewerScreen *screen = openViewer(storePdf(path, QFileInfo(path).fileName()));
        ASSERT_TRUE(waitUntil([screen] { return screen->findChild<FileViewerMessage *>(); }));
        const auto *failure = screen->findChild<FileViewerMessage *>();
        EXPECT_EQ(failure->title(), u"This PDF can't be shown here");
        EXPECT_EQ(failure->message(),
            u"It may be damaged or use features Stellwick can't display. Another app may still open it.");
        EXPECT_TRUE(failure->findChild<QWidget *>(u"file_viewer_open_elsewhere"_s));
        EXPECT_FALSE(screen->pageCount());
        EXPECT_EQ(pill(screen), u"");
        // Search and "Go to page" stay, and do nothing.
        EXPECT_EQ(menuTexts(screen), (QStringList{u"Go to page"_s, u"Open in another app"_s, u"File info"_s}));
        awaitOrFail(screen->goToPage());
        EXPECT_EQ(navigator->topRoute()->kind(), RouteKind::page);
        closeViewer();
    }

    const VaultFile file = storePdf(plain, u"gone.pdf"_s);
    QFile::remove(*notes->fileOnDisk(file));
    PdfViewerScreen *screen = openViewer(file);
    const auto *missing = screen->findChild<FileViewerMessage *>();
    ASSERT_TRUE(missing);
    EXPECT_EQ(missing->title(), u"This file is missing");
    EXPECT_EQ(missing->message(), u"It is no longer on this phone.");
    EXPECT_FALSE(screen->findChild<QWidget *>(u"pdf_search_button"_s));
    EXPECT_EQ(menuTexts(screen), (QStringList{u"Open in another app"_s, u"File info"_s}));
}

} // namespace

namespace {

TEST_F(PdfViewerScreenTest, WithoutItsPdfProcessTheViewerSaysAPartOfTheProgramIsMissing)
{
    const QString plain = makePdf(made(u"plain.pdf"_s), 2);
    const VaultFile plainFile = storePdf(plain, u"plain.pdf"_s);
    const VaultFile lockedFile = storePdf(encrypted(plain, u"secret"_s, made(u"locked.pdf"_s)), u"locked.pdf"_s);
    // A copy of the real program that may not be run: execution is refused even to root.
    const QString notExecutable = tempDir() + u"/stellwick_pdf_worker"_s;
    ASSERT_TRUE(QFile::copy(PdfWorkerProcess::programPath(), notExecutable));
    ASSERT_TRUE(QFile::setPermissions(notExecutable, QFile::ReadOwner | QFile::WriteOwner));
    for (const QString &program : QStringList{tempDir() + u"/removed/stellwick_pdf_worker"_s, notExecutable}) {
        PdfWorkerProcess::setProgramPathForTests(program);
        for (const VaultFile &file : {plainFile, lockedFile}) {
            SCOPED_TRACE(QString(program + u" "_s + file.displayName).toStdString());
            PdfViewerScreen *screen = openViewer(file);
            ASSERT_TRUE(waitUntil([screen] { return screen->findChild<FileViewerMessage *>(); }));
            const auto *failure = screen->findChild<FileViewerMessage *>();
            EXPECT_EQ(failure->title(), u"PDFs can't be opened");
            EXPECT_EQ(failure->message(),
                u"A part of Stellwick that opens them is missing. Reinstall Stellwick, or open this file in another "
                u"app.");
            EXPECT_TRUE(failure->findChild<QWidget *>(u"file_viewer_open_elsewhere"_s));
            // No password is asked for a document that cannot be opened anyway.
            EXPECT_FALSE(inDialog(u"pdf_password_field"_s));
            EXPECT_FALSE(screen->pageCount());
            closeViewer();
        }
        const QStringList lines = logLines();
        EXPECT_TRUE(std::any_of(lines.begin(), lines.end(),
            [](const QString &line) { return line.startsWith(u"[PdfViewer] no PDF worker: "_s); }));
    }

    PdfWorkerProcess::setProgramPathForTests(std::nullopt);
    PdfViewerScreen *screen = openViewer(plainFile);
    ASSERT_TRUE(opened(screen));
    EXPECT_EQ(screen->pageCount(), 2);
}

TEST_F(PdfViewerScreenTest, SearchesTypedOneAfterAnotherEndWithTheViewerAndFindNothingLater)
{
    const QString path = makePdf(made(u"long.pdf"_s), 400);
    PdfViewerScreen *screen = openViewer(storePdf(path, u"long.pdf"_s));
    ASSERT_TRUE(opened(screen));
    screen->openSearch();
    auto *field = screen->findChild<QLineEdit *>(u"pdf_search_field"_s);
    // One search per keystroke, then the page closes while they run.
    for (const QString &typed : {u"q"_s, u"qu"_s, u"quo"_s, u"quok"_s, u"quokk"_s})
        field->setText(typed);
    ASSERT_TRUE(screen->searcher()->isRunning());
    closeViewer();

    // Another document searched to its end meanwhile: what the closed page started touches nothing.
    screen = openViewer(storePdf(path, u"again.pdf"_s));
    ASSERT_TRUE(opened(screen));
    screen->openSearch();
    screen->findChild<QLineEdit *>(u"pdf_search_field"_s)->setText(word);
    ASSERT_TRUE(waitUntil([screen] { return !screen->searcher()->isRunning(); }));
    EXPECT_EQ(screen->searcher()->matches().size(), 800);
}

} // namespace

namespace {

TEST_F(PdfViewerScreenTest, AtTheSmallestWindowThePageFitsItsWidthAndThePillShowsFromTheStart)
{
    window->resize(760, 560);
    navigator->resize(window->size());
    settle();
    // A4 paper: fitted to this width, it lies a rounding error past it.
    PdfViewerScreen *screen = openViewer(storePdf(sizedPage(made(u"a4.pdf"_s), QSizeF(595, 842)), u"a4.pdf"_s));
    ASSERT_TRUE(opened(screen));
    PdfDocumentView *view = screen->viewer();
    ASSERT_TRUE(waitUntil([view] { return view->pageImage(0).has_value(); }));
    settle();
    EXPECT_EQ(pill(screen), u"1 / 1");
    EXPECT_TRUE(view->verticalScrollBar()->isVisible());
    EXPECT_FALSE(view->horizontalScrollBar()->isVisible());
    EXPECT_EQ(view->horizontalScrollBar()->maximum(), 0);
    saveScreenshot(*window, u"file_viewer_pdf_smallest"_s);
}

TEST_F(PdfViewerScreenTest, APageStillBeingDrawnAfterAMomentSaysSoAndLeavingIsAtOnce)
{
    // A process whose renders never come, as a page that takes minutes.
    qputenv("STANDIN_PDF_WORKER", "no-renders");
    const auto unset = qScopeGuard([] { qunsetenv("STANDIN_PDF_WORKER"); });
    PdfWorkerProcess::setProgramPathForTests(QStringLiteral(TEST_TOOLS_DIR "/pdf_standin_worker"));
    PdfViewerScreen *screen = openViewer(storePdf(makePdf(made(u"three.pdf"_s), 3), u"three.pdf"_s));
    ASSERT_TRUE(opened(screen));
    PdfDocumentView *view = screen->viewer();
    settle();
    ASSERT_TRUE(view->isRendering());
    // The notices shown, each with the page whose middle on screen it sits on.
    const auto notices = [view] {
        QList<int> pages;
        for (const QLabel *notice : view->viewport()->findChildren<QLabel *>(u"pdf_page_drawing"_s)) {
            if (notice->isHidden())
                continue;
            EXPECT_EQ(notice->text(), u"Drawing page…");
            for (int index = 0; index < view->pageCount(); ++index) {
                const QRect onScreen = view->pageRectInViewport(index).toAlignedRect() & view->viewport()->rect();
                if (!onScreen.isEmpty() && (onScreen.center() - notice->geometry().center()).manhattanLength() <= 2)
                    pages.append(index);
            }
        }
        return pages;
    };
    clock->advance(PdfDocumentView::drawingNoticeMs - 1);
    settle();
    EXPECT_EQ(notices(), QList<int>());
    clock->advance(1);
    settle();
    EXPECT_EQ(notices(), QList<int>{0});
    saveScreenshot(*window, u"file_viewer_pdf_drawing"_s);

    // A page scrolled to has its own moment.
    view->goToPage(3);
    settle();
    EXPECT_EQ(notices(), QList<int>());
    clock->advance(PdfDocumentView::drawingNoticeMs);
    settle();
    EXPECT_EQ(notices(), QList<int>{2});

    // Leaving does not wait for the page: the viewer and its process go in one turn of the loop.
    const QPointer<PdfWorkerProcess> worker = view->worker();
    navigator->removeRoute(navigator->routeOf(screen));
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    EXPECT_FALSE(worker);
    ASSERT_TRUE(waitUntil([this] { return openEnded(); }));
}

TEST_F(PdfViewerScreenTest, AnEndedPdfProcessIsStartedOnceMoreAndASecondEndShowsTheFailureView)
{
    const VaultFile file = storePdf(makePdf(made(u"long.pdf"_s), 400), u"long.pdf"_s);
    PdfViewerScreen *screen = openViewer(file);
    ASSERT_TRUE(opened(screen));
    PdfDocumentView *view = screen->viewer();
    ASSERT_TRUE(waitUntil([view] { return view->pageImage(0).has_value(); }));
    screen->openSearch();
    auto *field = screen->findChild<QLineEdit *>(u"pdf_search_field"_s);
    const auto *label = screen->findChild<QLabel *>(u"pdf_match_label"_s);
    field->setText(word);
    settle();
    ASSERT_TRUE(screen->searcher()->isRunning());
    const qint64 first = view->worker()->findChild<QProcess *>()->processId();
    killWorker(screen);

    // Another process carries on with the same document: the search runs to its end there, and
    // pages not drawn before are drawn.
    ASSERT_TRUE(waitUntil([screen] { return !screen->searcher()->isRunning(); }));
    EXPECT_EQ(screen->searcher()->matches().size(), 800);
    EXPECT_EQ(label->text(), u"1/800");
    ASSERT_TRUE(view->worker());
    EXPECT_NE(view->worker()->findChild<QProcess *>()->processId(), first);
    view->goToPage(300);
    EXPECT_TRUE(waitUntil([view] { return view->pageImage(299).has_value(); }));
    EXPECT_FALSE(screen->findChild<FileViewerMessage *>());
    EXPECT_EQ(pill(screen), u"300 / 400");

    // A document that ends its process twice is not tried a third time.
    field->setText(u"quokk"_s);
    settle();
    killWorker(screen);
    ASSERT_TRUE(failed(screen));
    const auto *failure = screen->findChild<FileViewerMessage *>();
    EXPECT_EQ(failure->title(), u"This PDF can't be shown here");
    EXPECT_TRUE(failure->findChild<QWidget *>(u"file_viewer_open_elsewhere"_s));
    EXPECT_FALSE(view->worker());
    EXPECT_EQ(pill(screen), u"");
    // The search has ended with the document: nothing is counted, and nothing more is searched.
    EXPECT_EQ(label->text(), u"");
    field->setText(word);
    EXPECT_EQ(label->text(), u"");
    saveScreenshot(*window, u"file_viewer_pdf_process_ended"_s);
    // The page read is still the one stored.
    closeViewer();
    EXPECT_EQ(current(file).lastPage, 300);
}

TEST_F(PdfViewerScreenTest, APdfProcessEndedAtItsMemoryLimitIsNotStartedAgain)
{
    // The page's boxes take hundreds of megabytes once the page loads for its first render; the
    // opening, which reads the page sizes only, stays well below this.
    qputenv("STELLWICK_PDF_WORKER_RESIDENT_MB", "200");
    const auto unset = qScopeGuard([] { qunsetenv("STELLWICK_PDF_WORKER_RESIDENT_MB"); });
    PdfViewerScreen *screen = openViewer(storePdf(manyBoxes(made(u"boxes.pdf"_s), 600'000), u"boxes.pdf"_s));
    ASSERT_TRUE(failed(screen));
    EXPECT_EQ(screen->findChild<FileViewerMessage *>()->title(), u"This PDF can't be shown here");
    EXPECT_FALSE(screen->viewer()->worker());
    // It ended after the document opened, and no second process was tried.
    const QStringList lines = logLines();
    EXPECT_EQ(std::count_if(lines.begin(), lines.end(),
                  [](const QString &line) { return line.startsWith(u"[PdfViewer] the document's process"_s); }),
        1);
    EXPECT_TRUE(lines.contains(u"[PdfViewer] the document's process reached its memory limit"_s));
}

} // namespace
