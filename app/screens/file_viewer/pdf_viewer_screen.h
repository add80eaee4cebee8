#pragma once

#include "models/notes/vault_file.h"

#include <memory>
#include <optional>
#include <QCoro/QCoroTask>
#include <QPointer>
#include <QWidget>

class NotesService;
class PdfDocumentView;
class PdfPageIndicator;
class PdfSearchBar;
class PdfTextSearcher;
class QStackedLayout;
class QStackedWidget;
enum class PdfOpenError;

// A stored PDF inside the app: pages that scroll and zoom, the page pill with go-to-page, search
// with highlighted matches, the password prompt (again after a wrong one) and the failure views.
// Closing it stores the page on screen as the file's last page read.
class PdfViewerScreen final : public QWidget
{
    Q_OBJECT

public:
    PdfViewerScreen(NotesService &notes, VaultFile file, QWidget *parent = nullptr);
    ~PdfViewerScreen() override;

    PdfDocumentView *viewer() const { return m_viewer; }
    PdfTextSearcher *searcher() const { return m_searcher.get(); }
    PdfSearchBar *searchBar() const { return m_searchBar; }
    std::optional<int> currentPage() const { return m_currentPage; }
    std::optional<int> pageCount() const { return m_pageCount; }
    bool searching() const { return m_searching; }
    int generation() const { return m_generation; }

    // Asks for a page and moves there; nothing before the document is shown.
    QCoro::Task<void> goToPage();
    void openSearch();
    void closeSearch();
    // Opens the document anew, without a password first.
    void reload();

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    PdfDocumentView *buildViewer();
    QCoro::Task<std::optional<QString>> askPassword();
    void onReady(int count);
    void onFailed(PdfOpenError error);
    QWidget *errorView(PdfOpenError error);
    void search(const QString &text);
    void onSearchChanged();
    void setPages(std::optional<int> current, std::optional<int> count);
    void placeIndicator();
    int lastPage() const;

    NotesService &m_notes;
    VaultFile m_file;
    std::optional<QString> m_path;
    QStackedWidget *m_bars = nullptr;
    PdfSearchBar *m_searchBar = nullptr;
    QWidget *m_body = nullptr;
    QStackedLayout *m_states = nullptr;
    QWidget *m_loading = nullptr;
    QPointer<QWidget> m_failure;
    PdfDocumentView *m_viewer = nullptr;
    PdfPageIndicator *m_indicator = nullptr;
    std::unique_ptr<PdfTextSearcher> m_searcher;
    std::optional<int> m_currentPage;
    std::optional<int> m_pageCount;
    bool m_searching = false;
    int m_generation = 0;
    int m_passwordAttempts = 0;
};
