#pragma once

#include "screens/file_viewer/pdf_text_match.h"

#include <memory>
#include <optional>
#include <QImage>
#include <QList>
#include <QObject>
#include <QRect>
#include <QSizeF>
#include <QString>

class ClockTimer;
class PdfAnswerReader;
class PdfAskedAnswers;
class QProcess;

// One open document's process of our own (stellwick_pdf_worker), where PDFium opens, renders and
// searches it. PDFium cannot be interrupted, takes for ever over some documents (a page tree that
// lists itself, forms nested deep, millions of shapes on a page) and may claim gigabytes; in that
// process it holds neither the window nor the program's memory, and going away kills it at once.
// Its answers are read and checked on a thread of their own (PdfAnswerReader), so a page's pixels
// never pass through the event loop's buffers; each arrives on the event loop as a signal, and
// requests are answered in the order sent. An answer that is not one to what was asked, or none
// at all for too long, ends the process.
class PdfWorkerProcess final : public QObject
{
    Q_OBJECT

public:
    enum class OpenAnswer { ready, password, failed, missingProgram };

    // On the engine's clock: a document that has not opened by then, or whose first page sizes
    // stop coming for that long, is taken as one that cannot be shown; one whose later sizes stop
    // coming has its process ended.
    static constexpr int timeLimitMs = 5000;
    // Once open: a process that sends nothing for this long while an answer is owed is taken as
    // hung and ended. A page renders before its process sends a byte of it, and the heaviest pages
    // seen keep a process silent for up to 25 s (eight million boxes, or half a million in a
    // sanitized build); a process that loops for ever is told apart from them with room to spare.
    static constexpr int answerTimeLimitMs = 60'000;
    // How often the output is looked at for progress while an answer is owed.
    static constexpr int answerCheckMs = 5000;

    // Starts at once on a duplicate of the open file's handle, which stays the caller's.
    explicit PdfWorkerProcess(int fd, QObject *parent = nullptr);
    ~PdfWorkerProcess() override;

    // Opens the document, with the password when given (it goes to the process and nowhere
    // else); `opened` follows once.
    void open(const std::optional<QString> &password);
    // Each returns the tag its answer carries. A render draws the part of the page rendered whole
    // at the page size; the image is the part's size, or null when it could not be rendered.
    quint32 render(int pageIndex, QSize pageSize, QRect part);
    // Replaces the search running before; an empty text only ends it.
    quint32 search(const QString &text);
    void readRects(quint32 searchTag, int pageIndex, const QList<std::pair<int, int>> &ranges);
    bool isRunning() const;
    // Once the document opened: its number of pages.
    int pageCount() const { return int(m_pageCount); }
    // The process ended itself at its memory limit: the document needs more than it may take.
    bool endedAtMemoryLimit() const { return m_atMemoryLimit; }

    // The process's program, beside the running one; tests may name another.
    static QString programPath();
    static void setProgramPathForTests(std::optional<QString> path);

Q_SIGNALS:
    // The page sizes in points read so far, when ready: the first page shows before all are read
    // (they take seconds for tens of thousands of pages), so the pages past them, up to
    // pageCount(), take the size of the last one read until `pageSizesRead` brings them all.
    void opened(PdfWorkerProcess::OpenAnswer answer, const QList<QSizeF> &pointSizes);
    void pageSizesRead(const QList<QSizeF> &pointSizes);
    void rendered(quint32 tag, int pageIndex, const QImage &image);
    // A batch of a search: every match on the pages before `nextPage` not yet reported.
    void found(quint32 tag, int nextPage, const QList<PdfTextMatch> &matches);
    void rectsRead(quint32 tag, int pageIndex, const QList<QList<QRectF>> &rects);
    // The process ended after the document opened (its memory limit, a crash), once every answer
    // it sent before has been signalled: nothing more comes.
    void ended();

private:
    void send(const QByteArray &frame);
    // Watches for answers now that one is owed.
    void awaitAnswer();
    void checkAnswering();
    void readAnswers(int fd);
    bool takeOpened(quint8 answer, quint32 count);
    bool takeSizes(int first, const QList<QSizeF> &sizes);
    void processEnded();
    void finishOpening(OpenAnswer answer, const QList<QSizeF> &sizes = {});
    void stop();

    QProcess *m_process;
    ClockTimer *m_limit;
    ClockTimer *m_answerWatch;
    std::unique_ptr<PdfAskedAnswers> m_asked;
    std::unique_ptr<PdfAnswerReader> m_answers;
    // The output's length at the last look, and how long it has not grown while an answer is owed.
    quint64 m_bytesSeen = 0;
    int m_silentMs = 0;
    quint32 m_lastTag = 0;
    qint64 m_pageCount = 0;
    QList<QSizeF> m_sizes; // while they arrive
    bool m_opening = false;
    // Opened, with page sizes still to come.
    bool m_sizing = false;
    bool m_opened = false;
    bool m_gone = false;
    // The process has exited, and its output has been read to the end.
    bool m_exited = false;
    bool m_outputDone = false;
    bool m_atMemoryLimit = false;
};
