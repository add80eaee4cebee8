// Speaks the PDF viewer's protocol in place of its worker, for a document of blank pages, and
// answers as a worker taken over by its document might, as STANDIN_PDF_WORKER says:
//   huge-found  a search with one answer of the largest frame: 13.98 million matches;
//   huge-rects  a request for rectangles with the largest frame: 42 million empty entries;
//   trickle     the first render's head, then its rows a byte at a time, 50 a second, for ever;
//   fork-silent at the first render, a child that holds the output for ten minutes (its number
//               added to the file STANDIN_PDF_WORKER_CHILDREN names), then nothing while it reads on;
//   beating     each render beats once for each SIGUSR2, answered only once SIGUSR1 has come;
//   beating-open the opening beats once, then once for each SIGUSR2, answered only once SIGUSR1 has
//               come;
//   beat-flood  at the first render, beats as fast as it can;
//   join-program-group  at the first render, moves into the process group of the program that
//               started it, then sends and reads nothing;
//   confined    confines itself as the worker does, tries every way out but its pipes
//               (pdf_standin_ways_out.h) on the program and the file STANDIN_PDF_WORKER_USER_FILE
//               names, making the file STANDIN_PDF_WORKER_NEW_FILE names where it can, and reports
//               what each returned in the file confined-<pid>, opened before; then it never answers
//               the opening and reads nothing more;
//   crowded     twelve pages with as many matches as a page may report, in one batch, none cut;
//   covering    one page with as many matches as a page may report, each with as many rectangles
//               as a match may have, each over the whole page and past it;
//   scattered   as covering, but every rectangle small and apart from the others, all over the page;
//   late-rects  rectangles held back until a render of 30 × 40 comes, which only the test asks for;
//   most-pages  as many pages as a document may have, all of one size;
//   no-renders  renders are never answered, as pages that take for ever to draw;
// anything else answers as a worker would: white parts, one match at the top of the first page.
// Where STANDIN_PDF_WORKER_WRITTEN names a folder, the file written-<pid> in it holds the count of
// bytes written so far, and the file escaped-<pid> is made once a stand-in has tried to escape.
#include "pdf_standin_ways_out.h"
#include "pdf_worker/pdf_worker_filter.h"
#include "pdf_worker/pdf_worker_protocol.h"

#include <algorithm>
#include <cerrno>
#include <csignal>
#include <fcntl.h>
#include <QByteArray>
#include <QFile>
#include <unistd.h>
#include <utility>

namespace {

using namespace PdfWorkerProtocol;

// The bytes written so far, kept where the test can read them: a test cannot count on reading
// another process's I/O counters in every sandbox.
void countWritten(qsizetype size)
{
    static const int file = [] {
        const QByteArray folder = qgetenv("STANDIN_PDF_WORKER_WRITTEN");
        if (folder.isEmpty())
            return -1;
        const QByteArray path = folder + "/written-" + QByteArray::number(::getpid());
        return ::open(path.constData(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0600);
    }();
    static qint64 written = 0;
    written += size;
    const QByteArray text = QByteArray::number(written).leftJustified(20, ' ');
    if (file >= 0 && ::pwrite(file, text.constData(), size_t(text.size()), 0) < 0)
        ::_exit(1);
}

void writeAll(const char *bytes, qsizetype size)
{
    while (size > 0) {
        const ssize_t written = ::write(STDOUT_FILENO, bytes, size_t(size));
        if (written < 0 && errno == EINTR)
            continue;
        if (written <= 0)
            ::_exit(0);
        countWritten(written);
        bytes += written;
        size -= written;
    }
}

void send(const QByteArray &bytes)
{
    writeAll(bytes.constData(), bytes.size());
}

// The head of a frame, the count of its items and the items, each the same bytes: as many as the
// largest frame holds.
void sendLargest(FrameWriter head, const QByteArray &item)
{
    const qsizetype bodyBytes = head.frame().size() - 4 + 4;
    const qsizetype items = (qsizetype(maxFrameBytes) - bodyBytes) / item.size();
    send(head.put(quint32(items)).frame(quint32(items * item.size())));
    const QByteArray chunk = item.repeated(64 * 1024);
    for (qsizetype sent = 0; sent < items; sent += 64 * 1024)
        writeAll(chunk.constData(), std::min<qsizetype>(chunk.size(), (items - sent) * item.size()));
}

QByteArray little(qint32 value)
{
    const qint32 bytes = qToLittleEndian(value);
    return QByteArray(reinterpret_cast<const char *>(&bytes), sizeof bytes);
}

// A beating render or opening may be answered; beats asked for.
volatile std::sig_atomic_t answerNow = 0;
volatile std::sig_atomic_t beatsAsked = 0;
sigset_t unblocked;

// Beats once for each beat asked for until the answer may go.
void beatUntilAnswered()
{
    std::sig_atomic_t beatsSent = beatsAsked;
    while (!answerNow) {
        if (beatsSent != beatsAsked) {
            ++beatsSent;
            send(FrameWriter(Kind::beat).frame());
        } else {
            ::sigsuspend(&unblocked);
        }
    }
}

// Says, in the test's folder, that the escape has been tried.
void escaped()
{
    QFile mark(qEnvironmentVariable("STANDIN_PDF_WORKER_WRITTEN") + QStringLiteral("/escaped-%1").arg(::getpid()));
    if (!mark.open(QIODevice::WriteOnly))
        ::_exit(1);
}

// What a worker whose library call never returns does: nothing, not even reading its input.
[[noreturn]] void hang()
{
    for (;;)
        ::pause();
}

void floodWithBeats()
{
    const QByteArray beats = FrameWriter(Kind::beat).frame().repeated(64 * 1024 / 5);
    for (;;)
        send(beats);
}

void nap()
{
    ::usleep(20'000);
}

// A child that keeps the output open long after this process has gone.
void leaveAChild()
{
    const pid_t child = ::fork();
    if (child == 0) {
        ::sleep(600);
        ::_exit(0);
    }
    QFile children(qEnvironmentVariable("STANDIN_PDF_WORKER_CHILDREN"));
    if (children.open(QIODevice::Append))
        children.write(QByteArray::number(child) + '\n');
}

void readOnForEver()
{
    char buffer[4096];
    while (::read(STDIN_FILENO, buffer, sizeof buffer) > 0) { }
    ::_exit(0);
}

// A search's one batch: every match a page may report, on each of the pages, none of them cut.
void sendCrowdedFound(FrameWriter found, int pages, qsizetype textSize)
{
    found.put(quint32(pages * maxMatchesPerPage));
    for (int page = 0; page < pages; ++page)
        for (int match = 0; match < maxMatchesPerPage; ++match)
            found.put(qint32(page)).put(qint32(match * 8)).put(qint32(textSize));
    send(found.put(quint32(0)).frame());
}

// The rectangles of matches from `first` on, as asked: each with the most rectangles a match may
// have, each far larger than the page (covering), or each half a point square in a cell of its own
// of a grid over the page (400 by 400 cells, scattered), or one line's box.
QByteArray rectsPart(FrameWriter rects, const QByteArray &mode, quint32 first, quint32 count)
{
    rects.put(qint32(first)).put(count);
    const bool covering = mode == "covering" || mode == "scattered";
    int cell = int(first) * maxRectsPerMatch;
    for (quint32 match = 0; match < count; ++match) {
        if (!covering) {
            rects.put(quint32(1)).put(40.0).put(40.0).put(60.0).put(14.0);
            continue;
        }
        rects.put(quint32(maxRectsPerMatch));
        for (int rect = 0; rect < maxRectsPerMatch; ++rect, ++cell) {
            if (mode == "scattered")
                rects.put(cell % 400 * 0.75).put(cell / 400 * 1.0).put(0.5).put(0.5);
            else
                rects.put(-500.0).put(-500.0).put(2000.0).put(2000.0);
        }
    }
    return rects.frame();
}

void answer(const QByteArray &mode, const QByteArray &frame, bool &rendered, QByteArray &heldBack)
{
    const int pageCount = mode == "crowded" ? 12 : mode == "most-pages" ? int(maxPages) : 3;
    FrameReader request(frame);
    switch (Kind(request.get<quint8>())) {
    case Kind::open: {
        if (mode == "confined")
            hang();
        if (mode == "beating-open") {
            send(FrameWriter(Kind::beat).frame());
            beatUntilAnswered();
        }
        send(FrameWriter(Kind::opened).put(quint8(OpenAnswer::ready)).put(quint32(pageCount)).frame());
        for (int first = 0; first < pageCount; first += sizesPerFrame) {
            const int count = std::min(sizesPerFrame, pageCount - first);
            FrameWriter sizes(Kind::sizes);
            sizes.put(qint32(first)).put(quint32(count));
            for (int page = 0; page < count; ++page)
                sizes.put(300.0).put(400.0);
            send(sizes.frame());
        }
        break;
    }
    case Kind::render: {
        if (mode == "no-renders")
            break;
        const quint32 tag = request.get<quint32>();
        const qint32 page = request.get<qint32>();
        request.get<qint32>();
        request.get<qint32>();
        request.get<qint32>();
        request.get<qint32>();
        const qint32 width = request.get<qint32>();
        const qint32 height = request.get<qint32>();
        // The viewer's own renders come whenever it paints, so only the test's size lets the held
        // rectangles go.
        if (width == 30 && height == 40)
            send(std::exchange(heldBack, {}));
        if (mode == "fork-silent" && !rendered) {
            leaveAChild();
            readOnForEver();
        }
        if (mode == "beat-flood" && !rendered)
            floodWithBeats();
        if (mode == "join-program-group" && !rendered) {
            if (::setpgid(0, ::getpgid(::getppid())) != 0)
                ::_exit(1);
            escaped();
            hang();
        }
        if (mode == "beating")
            beatUntilAnswered();
        const QByteArray rows(qsizetype(width) * height * 4, '\xff');
        FrameWriter head(Kind::rendered);
        head.put(tag).put(page).put(width).put(height).put(quint32(rows.size()));
        send(head.frame(quint32(rows.size())));
        if (mode == "trickle" && !rendered) {
            for (const char byte : rows) {
                writeAll(&byte, 1);
                nap();
            }
            readOnForEver();
        }
        rendered = true;
        send(rows);
        break;
    }
    case Kind::search: {
        const quint32 tag = request.get<quint32>();
        const QByteArray text = request.bytes().toByteArray();
        if (text.isEmpty())
            break;
        FrameWriter found(Kind::found);
        found.put(tag).put(qint32(pageCount));
        if (mode == "huge-found") {
            sendLargest(found, little(0) + little(0) + little(1));
            break;
        }
        if (mode == "crowded" || mode == "covering" || mode == "scattered") {
            sendCrowdedFound(found, mode == "crowded" ? pageCount : 1, text.size());
            break;
        }
        found.put(quint32(1)).put(qint32(0)).put(qint32(0)).put(qint32(text.size()));
        send(found.put(quint32(0)).frame());
        break;
    }
    case Kind::rects: {
        const quint32 tag = request.get<quint32>();
        const qint32 page = request.get<qint32>();
        request.bytes();
        const quint32 wanted = request.get<quint32>();
        const quint32 count = request.get<quint32>();
        FrameWriter rects(Kind::rectsRead);
        rects.put(tag).put(page);
        if (mode == "huge-rects") {
            sendLargest(rects.put(qint32(0)), little(0));
            break;
        }
        // From the match wanted first to the last, then from the first up to it.
        QByteArray parts = rectsPart(rects, mode, wanted, count - wanted);
        if (wanted > 0)
            parts += rectsPart(rects, mode, 0, wanted);
        if (mode == "late-rects")
            heldBack = parts;
        else
            send(parts);
        break;
    }
    default:
        break;
    }
}

} // namespace

int main()
{
    const QByteArray mode = qgetenv("STANDIN_PDF_WORKER");
    // Taken only while it waits for them, so none is lost between a look and the wait.
    sigset_t asked;
    sigemptyset(&asked);
    sigaddset(&asked, SIGUSR1);
    sigaddset(&asked, SIGUSR2);
    ::sigprocmask(SIG_BLOCK, &asked, &unblocked);
    std::signal(SIGUSR1, [](int) { answerNow = 1; });
    std::signal(SIGUSR2, [](int) { beatsAsked = beatsAsked + 1; });
    if (mode == "confined") {
        const QByteArray report = qgetenv("STANDIN_PDF_WORKER_WRITTEN") + "/confined-" + QByteArray::number(::getpid());
        const int reportFile = ::open(report.constData(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0600);
        if (reportFile < 0)
            ::_exit(1);
        const bool filesConfined = PdfWorkerFilter::confine();
        PdfStandinWaysOut::tryAll(reportFile, filesConfined, qgetenv("STANDIN_PDF_WORKER_USER_FILE").toStdString(),
            qgetenv("STANDIN_PDF_WORKER_NEW_FILE").toStdString());
    }
    FrameSplitter input;
    bool rendered = false;
    QByteArray heldBack;
    char buffer[65536];
    for (;;) {
        const ssize_t got = ::read(STDIN_FILENO, buffer, sizeof buffer);
        if (got < 0 && errno == EINTR)
            continue;
        if (got <= 0)
            return 0;
        input.append(QByteArrayView(buffer, got));
        while (const std::optional<QByteArray> frame = input.next())
            answer(mode, *frame, rendered, heldBack);
    }
}
