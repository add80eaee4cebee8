#pragma once

#include "screens/file_viewer/pdf_answer_reader.h"
#include "screens/file_viewer/pdf_page_sizes.h"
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
class PdfAskedAnswers;
class QProcess;

// One open document's process of our own (stellwick_pdf_worker), where PDFium opens, renders and
// searches it. PDFium cannot be interrupted, takes for ever over some documents (a page tree that
// lists itself, forms nested deep, millions of shapes on a page) and may claim gigabytes; in that
// process it holds neither the window nor the program's memory, and going away kills it at once.
// Its answers are read and checked on a thread of their own (PdfAnswerReader), so a page's pixels
// never pass through the event loop's buffers; each arrives on the event loop as a signal, and
// requests are answered in the order sent. An answer that is not one to what was asked ends the
// process, and so does a watch on the time passed on the engine's clock: the process beats while it
// works, so one that falls silent has stopped, one whose answer comes slower than the pipe holds it
// back, and one that works on one answer for ever is looping. The process runs in a process group
// of its own, ended as a whole and by its own number, so nothing it starts outlives it and leaving
// the group does not save it; it dies with the program.
class PdfWorkerProcess final : public QObject
{
    Q_OBJECT

public:
    enum class OpenAnswer { ready, password, failed, missingProgram };

    // While the document opens and its sizes come, and while an answer is owed (a render,
    // rectangles, a batch of the running search): the process beats every second while it works,
    // whatever PDFium is busy with, so one that sends nothing, not even a beat, for this long has
    // stopped (hung, deadlocked, swapped out) and is ended. An open is judged so too: however long
    // a busy machine takes to open a large document, it is never cut short while the process beats.
    static constexpr int silenceLimitMs = 30'000;
    // A frame that has begun comes whole at the pipe's speed: one still arriving after this long
    // is held back on purpose, a byte now and then.
    static constexpr int frameTimeLimitMs = 5000;
    // One answer's whole time, beats or not: a library call that loops for ever ends here. The
    // heaviest real page seen (forms nested 19 deep, at a width of 976 pixels) takes 96 s of CPU in
    // a sanitized process (45 s in release): about 3.5 minutes beside a CPU load of twice the
    // cores, 10.5 on a machine loaded eight times over.
    static constexpr int answerTimeLimitMs = 20 * 60'000;
    // How often the process is looked at while an answer is owed; each look measures the time that
    // passed since what it saw last changed. While the reader waits for the event loop to take its
    // answers, nothing is read, which counts against no process.
    static constexpr int answerCheckMs = 1000;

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
    // The rectangles of the search's matches on the page, answered in parts (`rectsRead`), the
    // part of the one at `wanted` (an index among the ranges, 0 without any) first; a newer search,
    // or the end of one, drops what is still to come.
    void readRects(
        quint32 searchTag, int pageIndex, const QString &text, const QList<std::pair<int, int>> &ranges, int wanted);
    bool isRunning() const;
    // Once the document opened: its number of pages.
    int pageCount() const { return int(m_pageCount); }
    // The process ended itself at its memory limit: the document needs more than it may take.
    bool endedAtMemoryLimit() const { return m_atMemoryLimit; }
    // How the reading of its answers goes: every byte it sent, beats among them.
    PdfAnswerReader::Progress progress() const;

    // The process's program, beside the running one; tests may name another.
    static QString programPath();
    static void setProgramPathForTests(std::optional<QString> path);

Q_SIGNALS:
    // The page sizes in points read so far, when ready: the first page shows before all are read
    // (they take seconds for tens of thousands of pages), so the pages past them, up to
    // pageCount(), take the size of the last one read until `pageSizesRead` brings them all.
    void opened(PdfWorkerProcess::OpenAnswer answer, const PdfPageSizes &pointSizes);
    void pageSizesRead(const PdfPageSizes &pointSizes);
    void rendered(quint32 tag, int pageIndex, const QImage &image);
    // A batch of a search: every match on the pages before `nextPage` not yet reported, but for
    // those past the most a page reports on the cut pages.
    void found(quint32 tag, int nextPage, const QList<PdfTextMatch> &matches, const QList<int> &cutPages);
    // The rectangles of the page's matches from `first` on, and their marks united (in
    // PdfMatchMarks' units).
    void rectsRead(quint32 tag, int pageIndex, int first, const QList<QList<QRectF>> &rects, const QRegion &marks);
    // The process ended after the document opened (its memory limit, a crash), once every answer
    // it sent before has been signalled: nothing more comes.
    void ended();

private:
    void send(const QByteArray &frame);
    // Watches for answers now that one is owed.
    void awaitAnswer();
    // Whether the process owes an answer: the document opens, its sizes come, or a request waits.
    bool answerOwed() const;
    void startWatch();
    void checkAnswering();
    void readAnswers(int fd);
    bool takeOpened(quint8 answer, quint32 count);
    bool takeSizes(int first, const QList<QSizeF> &sizes);
    void processEnded();
    // Whether the process has not been reaped yet: its number, and its group's, are still its own.
    bool unreaped() const;
    // Kills the process, wherever it went, and whatever it left in its group, unless it has been
    // reaped.
    void endGroup();
    void finishOpening(OpenAnswer answer, const PdfPageSizes &sizes = {});
    void stop();

    QProcess *m_process;
    ClockTimer *m_answerWatch;
    std::unique_ptr<PdfAskedAnswers> m_asked;
    std::unique_ptr<PdfAnswerReader> m_answers;
    qint64 m_pid = 0;
    // Names the process even once its number is another's; -1 on a kernel without pidfds.
    int m_pidfd = -1;
    // The reading at the last look; where the engine's clock stood, while an answer is owed, when a
    // look last saw bytes come, the frame it sees arriving first seen, and an answer come whole.
    PdfAnswerReader::Progress m_seen;
    qint64 m_bytesSeenAt = 0;
    qint64 m_frameSeenAt = 0;
    qint64 m_answerSeenAt = 0;
    quint32 m_lastTag = 0;
    qint64 m_pageCount = 0;
    PdfPageSizes m_sizes; // while they arrive
    // Opening, with its answer still to come.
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
