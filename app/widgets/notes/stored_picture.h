#pragma once

#include <atomic>
#include <functional>
#include <QImage>

class QImageReader;
class QString;

// A stored picture decoded for a viewer or a list, on a worker thread: read through the stored
// file's one handle (a regular file, never a link), and stopped at its next read of the file once
// the one who asked for it has gone.
struct StoredPicture
{
    enum class Outcome { decoded, failed, tooLarge, cancelled };

    QImage image; // null unless decoded
    Outcome outcome = Outcome::failed;

    // `prepare` sets the reader's options (the size to decode at) once the picture's header is
    // known. `cancelled` may be null; set from any thread, it ends the decoding early.
    static StoredPicture decode(const QString &path, const std::function<void(QImageReader &)> &prepare,
        const std::atomic<bool> *cancelled = nullptr);
};
