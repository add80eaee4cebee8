#pragma once

#include "models/notes/vault_file.h"

#include <atomic>
#include <optional>
#include <QImage>
#include <QWidget>

class QPainter;

// The picture of a stored file: the picture itself for an image whose stored copy decodes, else
// its kind's icon on a tinted square.
class FileThumbnail final
{
public:
    FileThumbnail() = delete;

    // The stored picture decoded at 200 pixels wide, whatever its size; null when it does not
    // decode. For a worker thread: it touches nothing but the file. Once `cancelled` is set, from
    // any thread, the decoding ends early.
    static QImage decode(const QString &path, const std::atomic<bool> *cancelled = nullptr);
    static void paint(QPainter &painter, const QRectF &box, const VaultFile &file, const QImage &picture);
};

// A stored file drawn as a list row (compact) or a grid tile; one tap target, a right click is
// the long press. Set again in place when the file changes.
class FileTile final : public QWidget
{
    Q_OBJECT

public:
    explicit FileTile(bool compact, QWidget *parent = nullptr);

    void setFile(const VaultFile &file, const std::optional<QString> &folderName, const QImage &picture = {});
    void setSelected(bool selected);
    const VaultFile &file() const { return m_file; }

Q_SIGNALS:
    void tapped();
    void longPressed();

protected:
    void paintEvent(QPaintEvent *event) override;
    void mouseReleaseEvent(QMouseEvent *event) override;

private:
    bool m_compact;
    VaultFile m_file;
    std::optional<QString> m_folderName;
    QImage m_picture;
    bool m_selected = false;
};
