/*
 * Builds image bytes by hand, without an image encoder: the PNG is a signature followed by chunks,
 * each given its length, type and checksum by one helper, while the GIF is a fixed literal.
 */
#include "picture_test_files.h"

#include <QDataStream>

namespace picture_test_files {

namespace {

quint32 pngCrc(const QByteArray &bytes)
{
    quint32 crc = 0xFFFFFFFF;
    for (const char byte : bytes) {
        crc ^= quint8(byte);
        for (int bit = 0; bit < 8; ++bit)
            crc = (crc >> 1) ^ (0xEDB88320 & (0 - (crc & 1)));
    }
    return ~crc;
}

QByteArray pngChunk(const QByteArray &type, const QByteArray &data)
{
    QByteArray chunk;
    QDataStream out(&chunk, QIODevice::WriteOnly);
    out << quint32(data.size());
    out.writeRawData(type.constData(), int(type.size()));
    out.writeRawData(data.constData(), int(data.size()));
    // The checksum covers type and data, but not the length written first.
    out << pngCrc(type + data);
    return chunk;
}

} // namespace

QByteArray monochromePng(int width, int height)
{
    QByteArray header;
    QDataStream out(&header, QIODevice::WriteOnly);
    out << quint32(width) << quint32(height) << quint8(1) << quint8(0) << quint8(0) << quint8(0) << quint8(0);
    // A row takes one filter byte plus its bits rounded up to bytes: width 10 gives 1 + 2 = 3.
    // Widening height first keeps the product out of int.
    const QByteArray rows(qsizetype(height) * (1 + (width + 7) / 8), '\0');
    // qCompress puts the length first; a PNG holds the bare zlib stream.
    const QByteArray packed = qCompress(rows, 1).mid(4);
    return QByteArray("\x89PNG\r\n\x1a\n", 8) + pngChunk("IHDR", header) + pngChunk("IDAT", packed)
        + pngChunk("IEND", {});
}

QByteArray wideScreenGif()
{
    // The explicit length keeps the zero bytes; without it the array would end at the first one.
    return QByteArray("GIF89a\xff\xff\xff\xff\x80\x00\x00\x00\x00\x00\xff\xff\xff,\x00\x00\x00\x00\x01\x00"
                      "\x01\x00\x00\x02\x02\x44\x01\x00;",
        35);
}

} // namespace picture_test_files
