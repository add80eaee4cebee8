#pragma once

#include "models/notes/vault_file.h"
#include "widgets/notes/stored_picture.h"

#include <atomic>
#include <memory>
#include <optional>
#include <QCoro/QCoroTask>
#include <QImage>
#include <QWidget>

class ImagePanZoomView;
class NotesService;
class QStackedWidget;

// A stored picture, fitted to the page, to pan and zoom. It is decoded in a worker at about
// twice the window's width in device pixels, never wider than the picture itself; leaving the page
// stops that work. A missing file, a picture that does not decode and one too large to decode get
// their own views.
class ImageViewerScreen final : public QWidget
{
    Q_OBJECT

public:
    static constexpr int minDecodeWidth = 256;
    static constexpr int maxDecodeWidth = 4096;

    ImageViewerScreen(NotesService &notes, VaultFile file, QWidget *parent = nullptr);
    ~ImageViewerScreen() override;

    // round(width × ratio × 2), kept within 256 … 4096 pixels.
    static int decodeWidth(double logicalWidth, double devicePixelRatio);
    // The picture read at most maxWidth wide as shown (its height in proportion). The reader's
    // allocation limit stays in force.
    static StoredPicture decode(
        const QString &path, int maxWidth, std::shared_ptr<const std::atomic<bool>> cancelled = {});

    bool missing() const { return !m_path; }
    bool failed() const { return m_failed; }
    bool tooLarge() const { return m_tooLarge; }
    bool decoding() const { return m_decoding; }
    ImagePanZoomView *picture() const { return m_picture; }

protected:
    void showEvent(QShowEvent *event) override;
    void paintEvent(QPaintEvent *event) override;

private:
    QCoro::Task<void> load(int width);
    void showFailure(StoredPicture::Outcome outcome);

    NotesService &m_notes;
    VaultFile m_file;
    std::optional<QString> m_path;
    bool m_failed = false;
    bool m_tooLarge = false;
    // Set when the page goes: a decoding still running stops at its next read of the file.
    std::shared_ptr<std::atomic<bool>> m_cancelled = std::make_shared<std::atomic<bool>>(false);
    bool m_decoding = false;
    bool m_started = false;
    QStackedWidget *m_body;
    ImagePanZoomView *m_picture = nullptr;
    QWidget *m_spinner = nullptr;
};
