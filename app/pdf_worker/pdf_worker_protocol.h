#pragma once

// The frames the PDF viewer and its worker process exchange over the process's standard input
// and output: a 32-bit length, then the frame: one kind byte and its fields, every number
// little-endian, a text or a byte string as its 32-bit size and its bytes. Both sides read what
// the other sent as untrusted: a hostile document may have taken the worker over, so every count
// is checked against the bytes that are really there before anything is reserved for it.

#include <cstring>
#include <optional>
#include <QByteArray>
#include <QByteArrayView>
#include <QtEndian>
#include <type_traits>

namespace PdfWorkerProtocol {

enum class Kind : quint8 {
    // To the worker.
    open = 1, // has password (u8), password (text)
    // The page rendered at a size, of which only a part (x, y, width, height within it) is drawn.
    render = 2, // tag (u32), page (i32), page width (i32), page height (i32), part x, y, width, height (i32)
    // Replaces the running search, and drops the rectangles still to be read for any search; an
    // empty text only ends the search.
    search = 3, // tag (u32), text (text)
    // The rectangles of a search's matches on a page, the one at `wanted` (an index among them)
    // first; the search's text lets one pass find them all.
    rects = 4, // tag (u32), page (i32), text (text), wanted (i32), count (u32), each: text index (i32), length (i32)
    // From the worker.
    opened = 101, // answer (u8), page count (u32); when ready, the sizes follow, between other answers
    sizes = 105, // first page (i32), count (u32), each page's width and height in points (f64, f64)
    // The part asked for, on white paper; 0 × 0 when it could not be rendered.
    rendered = 102, // tag (u32), page (i32), width (i32), height (i32), opaque 0xffRRGGBB rows (bytes)
    // The matches on the pages before `next page` not yet reported, then the pages among them with
    // more matches than a page reports (cut there).
    found = 103, // tag (u32), next page (i32), count (u32), each: page (i32), text index (i32), length (i32),
    // cut count (u32), each: page (i32)
    // A part of a rects answer: the matches from `first` on, in the order asked. The first part
    // begins at the match wanted first; each further one where the part before ended, at the first
    // match once the last was reached, until every match asked for has its rectangles.
    rectsRead
    = 104, // tag (u32), page (i32), first (i32), count (u32), each: count (u32), each: x, y, width, height (f64)
    // Sent every beatIntervalMs while the document opens or a render, rectangles or a search's batch
    // are being worked on, between whole frames: the viewer tells a long library call from a process
    // that stopped by these.
    beat = 106, // no fields
};

enum class OpenAnswer : quint8 { ready = 0, password = 1, failed = 2 };

// The worker beats from one thread of its own, never twice within this long: a stream of beats far
// faster is no worker's.
inline constexpr int beatIntervalMs = 1000;

// Page sizes per frame: reading them all takes seconds for tens of thousands of pages, so they
// are read a few at a time between the viewer's requests (the first page renders before the rest
// are read), and each frame shows that the reading goes on.
inline constexpr int sizesPerFrame = 64;
// More pages than any document the viewer lays out (their sizes alone take 64 MB).
inline constexpr quint32 maxPages = 1u << 22;

// Pages searched between two answers of a search at most; an answer also goes out when its pages
// have taken a while, so a slow page is never mistaken for a process that stopped answering.
inline constexpr int pagesPerFound = 32;
// The most matches reported for one page, and rectangles for one match: an answer past them is
// not one a document could give, so the viewer holds a process to them.
inline constexpr int maxMatchesPerPage = 10'000;
inline constexpr int maxRectsPerMatch = 16;

// The worker's exit status when it ends itself at its memory limit: the viewer shows such a
// document as one it cannot show, without starting the worker again.
inline constexpr int memoryLimitExitCode = 3;

// Larger than any image the viewer asks for (6000 × 6000 × 4 bytes) with room to spare.
inline constexpr quint32 maxFrameBytes = 160u << 20;
// The most pixels of a rendered part each way, and of the page it is cut from.
inline constexpr int maxImageSide = 6000;
inline constexpr int maxPageSide = 1 << 16;
// A rendered answer up to its rows' bytes: kind, tag, page, width, height and the rows' size.
inline constexpr qsizetype renderedHeadBytes = 1 + 5 * 4;
// The largest frame of each other answer, from the bounds above.
inline constexpr quint32 openedBytes = 1 + 1 + 4;
inline constexpr quint32 beatBytes = 1;
inline constexpr quint32 sizesMaxBytes = 1 + 4 + 4 + sizesPerFrame * 2 * 8;
inline constexpr quint32 foundMaxBytes
    = 1 + 4 + 4 + 4 + pagesPerFound * maxMatchesPerPage * 3 * 4 + 4 + pagesPerFound * 4;
inline constexpr quint32 rectsReadMaxBytes = 1 + 4 + 4 + 4 + 4 + maxMatchesPerPage * (4 + maxRectsPerMatch * 4 * 8);

class FrameWriter
{
public:
    explicit FrameWriter(Kind kind) { put(quint8(kind)); }

    template <typename T> FrameWriter &put(T value)
    {
        static_assert(std::is_arithmetic_v<T>);
        if constexpr (std::is_floating_point_v<T>) {
            quint64 bits = 0;
            std::memcpy(&bits, &value, sizeof bits);
            return put(bits);
        } else {
            const T little = qToLittleEndian(value);
            m_body.append(reinterpret_cast<const char *>(&little), sizeof little);
            return *this;
        }
    }
    FrameWriter &putBytes(QByteArrayView bytes)
    {
        put(quint32(bytes.size()));
        m_body.append(bytes);
        return *this;
    }
    // The frame with its length in front; `following` bytes sent after it belong to it too.
    QByteArray frame(quint32 following = 0) const
    {
        const quint32 length = qToLittleEndian(quint32(m_body.size()) + following);
        return QByteArray(reinterpret_cast<const char *>(&length), sizeof length) + m_body;
    }

private:
    QByteArray m_body;
};

// Reads one frame's fields; a read past its end yields zero and leaves the reader failed.
class FrameReader
{
public:
    explicit FrameReader(QByteArrayView frame)
        : m_data(frame)
    { }

    bool ok() const { return m_ok; }
    bool atEnd() const { return m_at == m_data.size(); }

    template <typename T> T get()
    {
        static_assert(std::is_arithmetic_v<T>);
        if constexpr (std::is_floating_point_v<T>) {
            const quint64 bits = get<quint64>();
            T value;
            std::memcpy(&value, &bits, sizeof value);
            return value;
        } else {
            if (!has(sizeof(T)))
                return T{};
            T little;
            std::memcpy(&little, m_data.data() + m_at, sizeof little);
            m_at += sizeof little;
            return qFromLittleEndian(little);
        }
    }
    QByteArrayView bytes()
    {
        const quint32 size = get<quint32>();
        if (!has(size))
            return {};
        const QByteArrayView view = m_data.sliced(m_at, size);
        m_at += size;
        return view;
    }
    // A count of elements of at least the size each: zero, and failed, when the frame cannot hold them.
    quint32 count(qsizetype elementBytes)
    {
        const quint32 count = get<quint32>();
        if (elementBytes > 0 && count > quint64(m_data.size() - m_at) / quint64(elementBytes)) {
            m_ok = false;
            return 0;
        }
        return count;
    }

private:
    bool has(quint64 size)
    {
        if (m_ok && size <= quint64(m_data.size() - m_at))
            return true;
        m_ok = false;
        return false;
    }

    QByteArrayView m_data;
    qsizetype m_at = 0;
    bool m_ok = true;
};

// Cuts a byte stream into frames (the worker's requests).
class FrameSplitter
{
public:
    void append(QByteArrayView bytes) { m_buffer.append(bytes); }
    // The next whole frame, none while it is still arriving. A length past the limit fails the stream.
    std::optional<QByteArray> next()
    {
        if (m_failed || m_buffer.size() - m_at < qsizetype(sizeof(quint32)))
            return std::nullopt;
        quint32 length = 0;
        std::memcpy(&length, m_buffer.constData() + m_at, sizeof length);
        length = qFromLittleEndian(length);
        if (length > maxFrameBytes) {
            m_failed = true;
            return std::nullopt;
        }
        if (m_buffer.size() - m_at - qsizetype(sizeof length) < qsizetype(length))
            return std::nullopt;
        QByteArray frame = m_buffer.mid(m_at + qsizetype(sizeof length), length);
        m_at += qsizetype(sizeof length) + length;
        // Drop what was read once it is most of the buffer, so bytes move seldom.
        if (m_at > m_buffer.size() / 2) {
            m_buffer.remove(0, m_at);
            m_at = 0;
        }
        return frame;
    }
    bool failed() const { return m_failed; }

private:
    QByteArray m_buffer;
    qsizetype m_at = 0;
    bool m_failed = false;
};

} // namespace PdfWorkerProtocol
