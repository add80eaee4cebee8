#include "widgets/notes/stored_picture.h"

#include "services/notes/stored_file.h"

#include <cerrno>
#include <QImageReader>
#include <unistd.h>

namespace {

// Pixels the decoder must hold at once for the whole picture: its size, or a GIF's logical
// screen, which it paints every frame onto.
qint64 fullPixels(const QImageReader &reader, const StoredFile &file)
{
    const QSize size = reader.size();
    qint64 pixels = size.isValid() ? qint64(size.width()) * size.height() : 0;
    QByteArray head(10, Qt::Uninitialized);
    const ssize_t n = ::pread(file.handle(), head.data(), size_t(head.size()), 0);
    head.truncate(n > 0 ? qsizetype(n) : 0);
    if (head.size() == 10 && head.startsWith("GIF8")) {
        const auto word = [&head](int at) { return qint64(quint8(head[at])) | qint64(quint8(head[at + 1])) << 8; };
        pixels = std::max(pixels, word(6) * word(8));
    }
    return pixels;
}

} // namespace

StoredPicture StoredPicture::decode(
    const QString &path, const std::function<void(QImageReader &)> &prepare, const std::atomic<bool> *cancelled)
{
    StoredPicture picture;
    std::unique_ptr<StoredFile> file;
    try {
        file = StoredFile::open(path, cancelled);
    } catch (...) {
        return picture;
    }
    QImageReader reader(file.get());
    prepare(reader);
    const qint64 pixels = fullPixels(reader, *file);
    picture.image = reader.read();
    if (file->wasCancelled()) {
        picture.image = QImage();
        picture.outcome = Outcome::cancelled;
    } else if (!picture.image.isNull()) {
        picture.outcome = Outcome::decoded;
    } else {
        // A picture whose decoding would pass the reader's memory limit is refused by the reader as
        // if it were damaged; at four bytes a pixel it is one too large to show.
        const qint64 limit = qint64(QImageReader::allocationLimit()) * 1024 * 1024;
        if (limit > 0 && pixels * 4 > limit)
            picture.outcome = Outcome::tooLarge;
    }
    return picture;
}
