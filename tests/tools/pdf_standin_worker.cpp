// Speaks the PDF viewer's protocol in place of its worker, for a document of blank pages, and
// answers as a worker taken over by its document might, as STANDIN_PDF_WORKER says:
//   huge-found  a search with one answer of the largest frame: 13.98 million matches;
//   huge-rects  a request for rectangles with the largest frame: 42 million empty entries;
//   cut-render  the first render with half of its rows, then nothing while it reads on;
//   crowded     twelve pages with as many matches as a page may report, in one batch;
//   most-pages  as many pages as a document may have, all of one size;
//   no-renders  renders are never answered, as pages that take for ever to draw;
// anything else answers as a worker would: white parts, one match at the top of the first page.
#include "pdf_worker/pdf_worker_protocol.h"

#include <algorithm>
#include <cerrno>
#include <QByteArray>
#include <unistd.h>

namespace {

using namespace PdfWorkerProtocol;

void writeAll(const char *bytes, qsizetype size)
{
    while (size > 0) {
        const ssize_t written = ::write(STDOUT_FILENO, bytes, size_t(size));
        if (written < 0 && errno == EINTR)
            continue;
        if (written <= 0)
            ::_exit(0);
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

void readOnForEver()
{
    char buffer[4096];
    while (::read(STDIN_FILENO, buffer, sizeof buffer) > 0) { }
    ::_exit(0);
}

void answer(const QByteArray &mode, const QByteArray &frame, bool &rendered)
{
    const int pageCount = mode == "crowded" ? 12 : mode == "most-pages" ? int(maxPages) : 3;
    FrameReader request(frame);
    switch (Kind(request.get<quint8>())) {
    case Kind::open: {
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
        const QByteArray rows(qsizetype(width) * height * 4, '\xff');
        FrameWriter head(Kind::rendered);
        head.put(tag).put(page).put(width).put(height).put(quint32(rows.size()));
        send(head.frame(quint32(rows.size())));
        if (mode == "cut-render" && !rendered) {
            writeAll(rows.constData(), rows.size() / 2);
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
        if (mode == "crowded") {
            found.put(quint32(pageCount * maxMatchesPerPage));
            for (int page = 0; page < pageCount; ++page)
                for (int match = 0; match < maxMatchesPerPage; ++match)
                    found.put(qint32(page)).put(qint32(match * 8)).put(qint32(text.size()));
            send(found.frame());
            break;
        }
        send(found.put(quint32(1)).put(qint32(0)).put(qint32(0)).put(qint32(text.size())).frame());
        break;
    }
    case Kind::rects: {
        const quint32 tag = request.get<quint32>();
        const qint32 page = request.get<qint32>();
        const quint32 count = request.get<quint32>();
        FrameWriter rects(Kind::rectsRead);
        rects.put(tag).put(page);
        if (mode == "huge-rects") {
            sendLargest(rects, little(0));
            break;
        }
        rects.put(count);
        for (quint32 match = 0; match < count; ++match)
            rects.put(quint32(1)).put(40.0).put(40.0).put(60.0).put(14.0);
        send(rects.frame());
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
    FrameSplitter input;
    bool rendered = false;
    char buffer[65536];
    for (;;) {
        const ssize_t got = ::read(STDIN_FILENO, buffer, sizeof buffer);
        if (got < 0 && errno == EINTR)
            continue;
        if (got <= 0)
            return 0;
        input.append(QByteArrayView(buffer, got));
        while (const std::optional<QByteArray> frame = input.next())
            answer(mode, *frame, rendered);
    }
}
