#pragma once

#include "models/notes/vault_file.h"

#include <atomic>
#include <memory>
#include <QCache>
#include <QImage>
#include <QObject>
#include <QSet>

class NotesService;

// The pictures of image files for painted lists: each is decoded on a worker thread the first
// time a row asks for it, and `ready` names the file once its decoding has ended. Until then, and
// for a copy that is missing or does not decode, the row paints the kind's icon. Kept per file
// version, so a replaced picture decodes again; the least recently asked go first when the
// decoded pictures pass the memory bound. The list going away stops the decodings still running.
class FileThumbnails final : public QObject
{
    Q_OBJECT

public:
    explicit FileThumbnails(const NotesService &notes, QObject *parent = nullptr);
    // Stops the decodings still running: nobody will paint their pictures.
    ~FileThumbnails() override;

    // The decoded picture, or null while it decodes or when there is none; starts the decoding.
    QImage picture(const VaultFile &file);

Q_SIGNALS:
    void ready(const QString &fileId);

private:
    const NotesService &m_notes;
    QCache<QString, QImage> m_pictures; // by file id and version; the cost is in KiB
    QSet<QString> m_decoding;
    std::shared_ptr<std::atomic<bool>> m_cancelled;
};
