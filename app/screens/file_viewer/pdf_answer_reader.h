#pragma once

#include "screens/file_viewer/pdf_text_match.h"

#include <atomic>
#include <chrono>
#include <condition_variable>
#include <functional>
#include <memory>
#include <mutex>
#include <optional>
#include <QImage>
#include <QList>
#include <QRegion>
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
// wait for the receiver at a time. The process's beats are read as signs of life, not as answers,
// and a stream of them far faster than the process beats is malformed.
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
        // The pages among them with more matches than a page reports.
        QList<int> cutPages;
    };
    // A part: the rectangles of the matches from `first` on, and their marks united.
    struct RectsRead
    {
        quint32 tag;
        int pageIndex;
        int first;
        QList<QList<QRectF>> rects;
        QRegion marks;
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

    // How the reading goes, for the watch on the process.
    struct Progress
    {
        // Every byte the process has sent so far, beats and a long answer's rows among them.
        quint64 bytes = 0;
        // Answers read whole, and frames of which a first byte has come.
        quint64 answers = 0;
        quint64 framesBegun = 0;
        // A frame has begun and the rest of it has not come yet.
        bool inFrame = false;
        // Times the reader has waited for the receiver to take answers, and whether it waits now:
        // meanwhile nothing is read, whatever the process sends.
        quint64 holds = 0;
        bool held = false;
    };

    // Answers handed on and not yet taken by the receiver at most: past them the reader waits, so
    // a process that answers faster than the window takes its answers cannot pile them up.
    static constexpr int waitingAnswersLimit = 4;
    // Beats taken beyond one a beat interval since the reading began. The process beats from one
    // thread, never twice within an interval, so however long the reader was held up before it
    // read them, it cannot have sent more than the time allows; past these the stream is a flood.
    static constexpr int beatsAhead = 64;

    // Reads from the descriptor, which it owns, until it closes or the reader goes; the requests
    // are noted in `asked`, which outlives the reader, before they are sent.
    PdfAnswerReader(int fd, PdfAskedAnswers &asked, QObject *receiver, Handler handler);
    // Stops the thread: it never blocks on the pipe nor reads on for long, so this returns at once.
    ~PdfAnswerReader();

    Progress progress() const;
    // Waits until the reader waits for the receiver to take answers; false when it has not within
    // the time, which is a safety net, not a measure.
    bool waitUntilHeld(std::chrono::milliseconds atMost) const;
    // The process has exited: what it wrote is in the pipe, whatever still holds the pipe open (a
    // process it left behind). Only that is read; then the output counts as closed.
    void writerExited();

    PdfAnswerReader(const PdfAnswerReader &) = delete;
    PdfAnswerReader &operator=(const PdfAnswerReader &) = delete;

private:
    void run();
    // False when the output closed or the reader is going.
    bool readExactly(char *into, qsizetype size);
    // None when the output closed or the reader is going.
    std::optional<Answer> readAnswer();
    std::optional<Answer> readRendered(quint32 length);
    // A byte of a frame has been taken; the frame has come whole.
    void frameBegun();
    void frameRead(bool answer);
    // False once the beats come far faster than the process beats.
    bool beatTaken();
    void post(Answer &&answer);
    void wake();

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
    std::atomic<bool> m_writerExited = false;
    // What is left to read of the pipe once its writer exited; none before.
    std::optional<qsizetype> m_leftAfterExit;
    std::atomic<quint64> m_bytesRead = 0;
    std::atomic<quint64> m_answersRead = 0;
    std::atomic<quint64> m_framesBegun = 0;
    std::atomic<bool> m_inFrame = false;
    std::atomic<quint64> m_holds = 0;
    std::atomic<bool> m_held = false;
    // The process beats on its own real clock, so its beats are measured on it, whatever clock the
    // watch on the process follows.
    std::chrono::steady_clock::time_point m_readingSince = std::chrono::steady_clock::now();
    quint64 m_beats = 0;
    std::unique_ptr<char[]> m_buffer;
    qsizetype m_at = 0;
    qsizetype m_end = 0;
    std::thread m_thread;
};
