#pragma once

#include "screens/file_viewer/pdf_text_match.h"

#include <atomic>
#include <condition_variable>
#include <functional>
#include <memory>
#include <mutex>
#include <optional>
#include <QImage>
#include <QList>
#include <QSizeF>
#include <thread>
#include <variant>

class PdfAskedAnswers;
class QObject;

// The answers of a document's process, read from its output on a thread of their own, which
// checks each frame and builds a rendered image straight from the pipe into its pixels; every
// answer is then handed to the receiver on the receiver's thread, in order. So neither the
// reading nor a page's pixels ever hold the UI thread. The process may have been taken over by
// its document: each answer is held to what was asked of it (PdfAskedAnswers), and each count and
// size is checked against that and the frame before anything is reserved; only a few answers
// wait for the receiver at a time.
class PdfAnswerReader final
{
public:
    struct Opened
    {
        quint8 answer;
        quint32 pageCount;
    };
    struct Sizes
    {
        int first;
        QList<QSizeF> pointSizes;
    };
    struct Rendered
    {
        quint32 tag;
        int pageIndex;
        QImage image; // null when the part could not be rendered
    };
    struct Found
    {
        quint32 tag;
        int nextPage;
        QList<PdfTextMatch> matches;
    };
    // A part: the rectangles of the matches from `first` on.
    struct RectsRead
    {
        quint32 tag;
        int pageIndex;
        int first;
        QList<QList<QRectF>> rects;
    };
    // A frame that breaks the protocol; nothing more is read.
    struct Malformed
    {
    };
    // The output closed: the process has ended.
    struct Closed
    {
    };
    using Answer = std::variant<Opened, Sizes, Rendered, Found, RectsRead, Malformed, Closed>;
    using Handler = std::function<void(Answer &&answer)>;

    // Reads from the descriptor, which it owns, until it closes or the reader goes; the requests
    // are noted in `asked`, which outlives the reader, before they are sent.
    PdfAnswerReader(int fd, PdfAskedAnswers &asked, QObject *receiver, Handler handler);
    // Stops the thread: it never blocks on the pipe nor reads on for long, so this returns at once.
    ~PdfAnswerReader();

    // Every byte the process has sent so far: a long answer shows its progress here.
    quint64 bytesRead() const { return m_bytesRead.load(std::memory_order_relaxed); }

    PdfAnswerReader(const PdfAnswerReader &) = delete;
    PdfAnswerReader &operator=(const PdfAnswerReader &) = delete;

private:
    void run();
    // False when the output closed or the reader is going.
    bool readExactly(char *into, qsizetype size);
    // None when the output closed or the reader is going.
    std::optional<Answer> readAnswer();
    std::optional<Answer> readRendered(quint32 length);
    void post(Answer &&answer);

    static constexpr qsizetype bufferBytes = 64 * 1024;

    // Shared with the answers on their way, which may outlive the reader.
    struct Pending
    {
        std::mutex mutex;
        std::condition_variable taken;
        int count = 0;
    };

    int m_fd;
    int m_wake;
    PdfAskedAnswers &m_asked;
    QObject *m_receiver;
    Handler m_handler;
    std::shared_ptr<Pending> m_pending;
    std::atomic<bool> m_stopping = false;
    std::atomic<quint64> m_bytesRead = 0;
    std::unique_ptr<char[]> m_buffer;
    qsizetype m_at = 0;
    qsizetype m_end = 0;
    std::thread m_thread;
};
