/*
 * Gives painting code its thumbnails without making it wait. picture() answers from the cache or
 * starts at most one decoding at a time per file version; when that ends, the watcher's handler
 * caches the result and emits ready, so a later call finds it. The cache and the set of running
 * decodings stay with this object's thread, and workers share only the cancel flag.
 */
#include "widgets/notes/file_tile_thumbnails.h"

#include "services/notes/notes_service.h"
#include "widgets/notes/file_tile.h"

#include <algorithm>
#include <QFutureWatcher>
#include <QtConcurrent/QtConcurrentRun>
#include <QThreadPool>

namespace {

// A pool of its own: the global one carries the notes store's loading, which must not wait
// behind a screenful of pictures.
QThreadPool &thumbnailPool()
{
    static QThreadPool *pool = [] {
        auto *created = new QThreadPool;
        created->setMaxThreadCount(2);
        return created;
    }();
    return *pool;
}

QString thumbnailKey(const VaultFile &file)
{
    return file.id + QLatin1Char('@') + QString::number(file.updatedAt);
}

// A 200 by 200 picture at four bytes a pixel costs 156 KiB of this.
constexpr int thumbnailCacheKiB = 16 * 1024;

} // namespace

FileThumbnails::FileThumbnails(const NotesService &notes, QObject *parent)
    : QObject(parent)
    , m_notes(notes)
    , m_pictures(thumbnailCacheKiB)
    , m_cancelled(std::make_shared<std::atomic<bool>>(false))
{ }

FileThumbnails::~FileThumbnails()
{
    // Each worker's lambda holds its own share of the flag, so it stays readable after this object
    // is gone.
    m_cancelled->store(true);
}

QImage FileThumbnails::picture(const VaultFile &file)
{
    if (file.kind != VaultFileKind::image)
        return {};
    const QString key = thumbnailKey(file);
    if (const QImage *known = m_pictures.object(key))
        return *known;
    if (m_decoding.contains(key))
        return {};
    const std::optional<QString> path = m_notes.fileOnDisk(file);
    if (!path)
        return {};
    m_decoding.insert(key);
    auto *watcher = new QFutureWatcher<QImage>(this);
    connect(watcher, &QFutureWatcher<QImage>::finished, this, [this, watcher, key, id = file.id] {
        const QImage decoded = watcher->result();
        watcher->deleteLater();
        m_decoding.remove(key);
        // A picture that does not decode is remembered too, so the row stops asking.
        m_pictures.insert(key, new QImage(decoded), std::max<qsizetype>(1, decoded.sizeInBytes() / 1024));
        Q_EMIT ready(id);
    });
    watcher->setFuture(QtConcurrent::run(&thumbnailPool(),
        [path = *path, cancelled = m_cancelled] { return FileThumbnail::decode(path, cancelled.get()); }));
    return {};
}
