/*
 * Shows one PDF with a top bar, a search bar, a page pill and messages for what goes wrong. A
 * PdfDocumentView opens the file and drives the rest by signals: ready makes a searcher for it and
 * brings the view to the front, failed swaps it for a message, and reload builds a new view.
 * setPages holds the page and count that the pill and the go-to dialog use. The view's painters
 * hold a plain pointer to the searcher, so the two must be taken down together.
 */
#include "screens/file_viewer/pdf_viewer_screen.h"

#include "screens/file_viewer/file_viewer_glyphs.h"
#include "screens/file_viewer/file_viewer_message.h"
#include "screens/file_viewer/file_viewer_screen.h"
#include "screens/file_viewer/pdf_document_view.h"
#include "screens/file_viewer/pdf_go_to_page_dialog.h"
#include "screens/file_viewer/pdf_icons.h"
#include "screens/file_viewer/pdf_page_indicator.h"
#include "screens/file_viewer/pdf_password_dialog.h"
#include "screens/file_viewer/pdf_search_bar.h"
#include "screens/file_viewer/pdf_text_searcher.h"
#include "services/notes/notes_service.h"
#include "state/guarded_task.h"
#include "ui/app_colors.h"
#include "ui/material_icons.h"
#include "widgets/desk/desk.h"
#include "widgets/desk/desk_button.h"
#include "widgets/glyph_button.h"

#include <algorithm>
#include <QEvent>
#include <QLineEdit>
#include <QProgressBar>
#include <QStackedLayout>
#include <QStackedWidget>
#include <QTimer>
#include <QVBoxLayout>

namespace {
constexpr QRgb pdfDangerRed = 0xFFEF4444;
constexpr QRgb pdfAmber = 0xFFF59E0B;

QColor pdfBackdrop()
{
    return AppColors::pick(0xFF080D1A, 0xFFE2E8F0);
}
} // namespace

// m_path is looked up with m_file because file has been moved from by then. This needs m_file to
// be declared before m_path, as members are initialised in that order.
PdfViewerScreen::PdfViewerScreen(NotesService &notes, VaultFile file, QWidget *parent)
    : QWidget(parent)
    , m_notes(notes)
    , m_file(std::move(file))
    , m_path(FileViewerScreen::pathOf(notes, m_file))
{
    setObjectName(QStringLiteral("pdf_viewer"));
    setAutoFillBackground(true);
    QPalette background = palette();
    background.setColor(QPalette::Window, Desk::pageBackground());
    setPalette(background);
    auto *column = new QVBoxLayout(this);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(0);
    m_bars = new QStackedWidget;
    m_bars->setFixedHeight(56);
    column->addWidget(m_bars);

    // Nothing after this return is built for a missing file, so reload, openSearch and closeSearch
    // check before they use those parts.
    if (!m_path) {
        m_bars->addWidget(FileViewerScreen::appBar(this, m_notes, m_file));
        column->addWidget(new FileViewerMessage(FileViewerGlyph::searchOff, QStringLiteral("This file is missing"),
                              QStringLiteral("It is no longer on this phone.")),
            1);
        return;
    }

    auto *searchButton = new GlyphButton(
        MaterialIcons::search, QStringLiteral("Search"), [this] { openSearch(); }, 44);
    searchButton->setObjectName(QStringLiteral("pdf_search_button"));
    FileViewerMenuEntry goTo{QStringLiteral("Go to page"), PdfIcons::findInPage,
        [this] { guarded(goToPage(), QStringLiteral("[PdfViewer] go to page: ")); }};
    // Goes in first: closeSearch returns to it by index 0.
    m_bars->addWidget(FileViewerScreen::appBar(this, m_notes, m_file, {searchButton}, {goTo}));
    m_searchBar = new PdfSearchBar;
    m_bars->addWidget(m_searchBar);
    connect(m_searchBar, &PdfSearchBar::textChanged, this, &PdfViewerScreen::search);
    // The text is searched at each change already, so Return only steps to the next match, from
    // the last round to the first.
    connect(m_searchBar, &PdfSearchBar::submitted, this, [this] {
        if (m_searcher && !m_searcher->matches().isEmpty())
            m_searcher->goToNext();
    });
    connect(m_searchBar, &PdfSearchBar::closeRequested, this, &PdfViewerScreen::closeSearch);
    connect(m_searchBar, &PdfSearchBar::previousRequested, this, [this] {
        if (m_searcher)
            m_searcher->goToPrevious();
    });
    connect(m_searchBar, &PdfSearchBar::nextRequested, this, [this] {
        if (m_searcher)
            m_searcher->goToNext();
    });

    m_body = new QWidget;
    m_body->installEventFilter(this);
    m_states = new QStackedLayout(m_body);
    m_loading = new QWidget;
    m_loading->setObjectName(QStringLiteral("pdf_loading"));
    auto *spinnerColumn = new QVBoxLayout(m_loading);
    auto *spinner = new QProgressBar;
    spinner->setRange(0, 0);
    spinner->setTextVisible(false);
    spinner->setMaximumWidth(120);
    spinnerColumn->addWidget(spinner, 0, Qt::AlignCenter);
    m_states->addWidget(m_loading);
    column->addWidget(m_body, 1);

    // A child of the body but not a page of its stack, so it floats over whichever page is shown.
    // It comes before buildViewer because the view's signals lead to setPages, which uses it.
    m_indicator = new PdfPageIndicator(m_body);
    connect(m_indicator, &PdfPageIndicator::clicked, this,
        [this] { guarded(goToPage(), QStringLiteral("[PdfViewer] go to page: ")); });
    m_viewer = buildViewer();
}

PdfViewerScreen::~PdfViewerScreen()
{
    // Until a page is known nothing is stored, so a document that never opened keeps its old last
    // page.
    if (m_currentPage)
        guarded(m_notes.markOpened(m_file.id, *m_currentPage), QStringLiteral("[PdfViewer] last page: "));
    // The searcher listens to the viewer's process: it goes first.
    m_searcher.reset();
}

int PdfViewerScreen::lastPage() const
{
    return m_file.lastPage.value_or(1);
}

PdfDocumentView *PdfViewerScreen::buildViewer()
{
    // A stored page of 0 or below opens at 1. No upper bound is applied, as the page count is not
    // known yet.
    const int last = lastPage();
    auto *viewer = new PdfDocumentView(*m_path, last > 0 ? last : 1, [this] { return askPassword(); });
    viewer->setBackdrop(pdfBackdrop());
    connect(viewer, &PdfDocumentView::ready, this, &PdfViewerScreen::onReady);
    connect(viewer, &PdfDocumentView::failed, this, &PdfViewerScreen::onFailed);
    connect(viewer, &PdfDocumentView::pageChanged, this, [this](int page) { setPages(page, m_pageCount); });
    m_states->addWidget(viewer);
    m_states->setCurrentWidget(m_loading);
    viewer->resize(m_body->size());
    // Opened last, so no signal from it is missed. onReady works on m_viewer, which is set from
    // this method's result, so it counts on ready coming after the return.
    viewer->open();
    return viewer;
}

void PdfViewerScreen::reload()
{
    if (!m_path)
        return;
    ++m_generation;
    m_passwordAttempts = 0;
    // The page read so far is kept for the destructor to store; the count goes until the new view
    // reports one.
    setPages(m_currentPage, std::nullopt);
    m_searcher.reset();
    // Deleted later because reload can run from the click of a button inside this message, which
    // must outlive its own handler.
    if (m_failure)
        m_failure->deleteLater();
    delete m_viewer;
    m_viewer = buildViewer();
}

void PdfViewerScreen::onReady(int count)
{
    m_searcher = std::make_unique<PdfTextSearcher>(m_viewer);
    connect(m_searcher.get(), &PdfTextSearcher::changed, this, &PdfViewerScreen::onSearchChanged);
    // The painters keep this plain pointer, which is why onFailed clears them before it destroys
    // the searcher.
    PdfTextSearcher *searcher = m_searcher.get();
    m_viewer->setPagePainters(
        {[searcher](QPainter &painter, const QRectF &rect, int page) { searcher->paintMatches(painter, rect, page); }});
    // A restarted process that asks for the password again asks as at the first try.
    m_passwordAttempts = 0;
    // Before the pill is placed: showing the viewer raises it, and the pill floats above it.
    m_states->setCurrentWidget(m_viewer);
    const std::optional<int> page = m_viewer->currentPage();
    // When the view names no page, the stored one is fitted to the document: 12 in a 5-page file
    // gives 5.
    setPages(page ? *page : std::clamp(lastPage(), 1, count), count);
    m_viewer->setFocus();
}

void PdfViewerScreen::onFailed(PdfOpenError error)
{
    // Also after the document was shown, when its process could not go on: from then on the
    // screen is as for a document that never opened, but the page read stays to be stored.
    if (m_searcher) {
        m_viewer->setPagePainters({});
        m_searcher.reset();
        if (m_searching)
            m_searchBar->refresh(nullptr);
    }
    setPages(m_currentPage, std::nullopt);
    m_failure = errorView(error);
    m_states->addWidget(m_failure);
    m_states->setCurrentWidget(m_failure);
}

QWidget *PdfViewerScreen::errorView(PdfOpenError error)
{
    QWidget *openElsewhere = FileViewerMessage::openElsewhereButton(this, m_notes, m_file);
    QWidget *view = nullptr;
    // A missing password is the one failure the reader can mend here, so this message alone offers
    // a new try, with a fresh view and a first prompt.
    if (error == PdfOpenError::password) {
        auto *enter = new DeskButton(
            QStringLiteral("Enter password"), PdfIcons::key, [this] { reload(); }, std::nullopt, std::nullopt, 40);
        enter->setObjectName(QStringLiteral("pdf_enter_password"));
        view = new FileViewerMessage(PdfIcons::lock, QStringLiteral("This PDF is protected with a password"),
            QStringLiteral("Enter the password to read it, or open it in another app."), {enter, openElsewhere},
            QColor::fromRgba(pdfAmber));
    } else if (error == PdfOpenError::missingProgram) {
        view = new FileViewerMessage(FileViewerGlyph::error, QStringLiteral("PDFs can't be opened"),
            QStringLiteral("A part of Stellwick that opens them is missing. Reinstall Stellwick, or open this file in "
                           "another app."),
            {openElsewhere}, QColor::fromRgba(pdfDangerRed));
    } else {
        view = new FileViewerMessage(FileViewerGlyph::error, QStringLiteral("This PDF can't be shown here"),
            QStringLiteral("It may be damaged or use features Stellwick can't display. Another app may still open it."),
            {openElsewhere}, QColor::fromRgba(pdfDangerRed));
    }
    return view;
}

QCoro::Task<std::optional<QString>> PdfViewerScreen::askPassword()
{
    QPointer<PdfViewerScreen> self(this);
    ++m_passwordAttempts;
    // The first prompt makes the count 1 and asks plainly; a second makes it 2 and says the
    // password didn't work.
    auto asking = PdfPasswordDialog::show(this, m_passwordAttempts > 1);
    std::optional<QString> password = co_await std::move(asking);
    if (!self)
        co_return std::nullopt;
    co_return password;
}

QCoro::Task<void> PdfViewerScreen::goToPage()
{
    if (!m_pageCount || !m_viewer || !m_viewer->isReady())
        co_return;
    QPointer<PdfViewerScreen> self(this);
    // reload may replace the view while the dialog is open. This pointer stays with the view the
    // question was about, so the answer does not move a later one.
    QPointer<PdfDocumentView> viewer(m_viewer);
    auto asking = PdfGoToPageDialog::show(this, m_currentPage.value_or(1), *m_pageCount);
    const std::optional<int> page = co_await std::move(asking);
    if (!self || !viewer || !viewer->isReady() || !page)
        co_return;
    viewer->goToPage(*page);
}

void PdfViewerScreen::openSearch()
{
    if (!m_searchBar)
        return;
    m_searching = true;
    m_bars->setCurrentWidget(m_searchBar);
    m_searchBar->refresh(m_searcher.get());
    // Waits for the event loop, so the click that opened the search is over before focus moves;
    // the timer is dropped if the screen goes first.
    QTimer::singleShot(0, this, [this] { m_searchBar->field()->setFocus(); });
}

void PdfViewerScreen::closeSearch()
{
    if (!m_searchBar)
        return;
    if (m_searcher)
        m_searcher->reset();
    // If there was text, clearing it calls search with an empty one, and the label is emptied
    // while m_searching still holds.
    m_searchBar->field()->clear();
    m_searching = false;
    m_bars->setCurrentIndex(0);
}

void PdfViewerScreen::search(const QString &text)
{
    // Blank input becomes an empty text, which ends a running search.
    if (m_viewer && m_viewer->isReady() && m_searcher)
        m_searcher->startSearch(text.trimmed());
    else
        m_searchBar->refresh(m_searcher.get());
}

void PdfViewerScreen::onSearchChanged()
{
    if (m_searching)
        m_searchBar->refresh(m_searcher.get());
}

void PdfViewerScreen::setPages(std::optional<int> current, std::optional<int> count)
{
    m_currentPage = current;
    m_pageCount = count;
    m_indicator->setPages(current, count);
    placeIndicator();
}

void PdfViewerScreen::placeIndicator()
{
    // Centred, 16 above the bottom: in an 800 x 600 body a 100 x 32 pill goes to (350, 552).
    m_indicator->move((m_body->width() - m_indicator->width()) / 2, m_body->height() - 16 - m_indicator->height());
    m_indicator->raise();
}

bool PdfViewerScreen::eventFilter(QObject *watched, QEvent *event)
{
    if (watched == m_body && event->type() == QEvent::Resize) {
        placeIndicator();
        // The stack sizes its shown page only: a viewer still loading gets the size it will be
        // shown at, so it lays out its pages once, not again as it appears.
        if (m_viewer)
            m_viewer->resize(m_body->size());
    }
    return QWidget::eventFilter(watched, event);
}
