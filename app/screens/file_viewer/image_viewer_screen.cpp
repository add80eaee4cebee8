/*
 * Shows one stored picture below the viewers' top bar, in a stack that goes from a waiting ring to
 * the picture or to a failure message. The constructor looks up the path and builds the pages; the
 * first showEvent chooses a decode width and starts load. That coroutine runs decode in a worker,
 * then fills the stack if the page still exists. Page and worker share the cancel flag, which the
 * destructor sets.
 */
#include "screens/file_viewer/image_viewer_screen.h"

#include "screens/file_viewer/file_viewer_glyphs.h"
#include "screens/file_viewer/file_viewer_message.h"
#include "screens/file_viewer/file_viewer_screen.h"
#include "screens/file_viewer/image_pan_zoom_view.h"
#include "services/notes/notes_worker.h"
#include "widgets/accent.h"
#include "widgets/auth/auth_progress_ring.h"
#include "widgets/desk/desk.h"

#include <cmath>
#include <QImageReader>
#include <QPainter>
#include <QPointer>
#include <QStackedWidget>
#include <QVBoxLayout>

ImageViewerScreen::ImageViewerScreen(NotesService &notes, VaultFile file, QWidget *parent)
    : QWidget(parent)
    , m_notes(notes)
    , m_file(std::move(file))
    , m_path(FileViewerScreen::pathOf(notes, m_file))
    , m_body(new QStackedWidget)
{
    setObjectName(QStringLiteral("image_viewer_screen"));
    auto *column = new QVBoxLayout(this);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(0);
    column->addWidget(FileViewerScreen::appBar(this, m_notes, m_file));
    column->addWidget(m_body, 1);
    // Without a path m_picture and m_spinner stay null, and showEvent never starts a load.
    if (!m_path) {
        m_body->addWidget(new FileViewerMessage(FileViewerGlyph::searchOff, QStringLiteral("This file is missing"),
            QStringLiteral("It is no longer on this phone.")));
        return;
    }
    auto *waiting = new QWidget;
    auto *centre = new QVBoxLayout(waiting);
    m_spinner = new AuthProgressRing(36, 3, QColor::fromRgba(Accent::blue));
    m_spinner->setObjectName(QStringLiteral("image_viewer_spinner"));
    centre->addWidget(m_spinner, 0, Qt::AlignCenter);
    // The first page added to a QStackedWidget becomes its current one, so the ring shows until
    // load switches pages.
    m_body->addWidget(waiting);
    m_picture = new ImagePanZoomView;
    m_picture->setAccessibleName(m_file.displayName);
    m_body->addWidget(m_picture);
}

int ImageViewerScreen::decodeWidth(double logicalWidth, double devicePixelRatio)
{
    // A window 400 wide at ratio 3 gives 2400; 1200 at ratio 2 gives 4800, cut to 4096; 100 at
    // ratio 1 gives 200, raised to 256.
    return qBound(minDecodeWidth, int(std::lround(logicalWidth * devicePixelRatio * 2)), maxDecodeWidth);
}

ImageViewerScreen::~ImageViewerScreen()
{
    // The worker holds its own share of the flag, so it can still read it after the page is gone.
    m_cancelled->store(true);
}

StoredPicture ImageViewerScreen::decode(
    const QString &path, int maxWidth, std::shared_ptr<const std::atomic<bool>> cancelled)
{
    // Runs outside the GUI thread, so it works from its arguments alone and touches no member of
    // the page.
    return StoredPicture::decode(
        path,
        [maxWidth](QImageReader &reader) {
            reader.setAutoTransform(true);
            const QSize stored = reader.size();
            // With no size known beforehand, no scaling is asked for.
            if (!stored.isValid() || stored.isEmpty())
                return;
            // A picture turned by its orientation tag is shown with its stored height as its width.
            const bool turned = reader.transformation().testFlag(QImageIOHandler::TransformationRotate90);
            const int shownWidth = turned ? stored.height() : stored.width();
            if (shownWidth > maxWidth) {
                // The scaled size is applied before the turn, so it is given in stored sides: 4000
                // x 3000 turned is shown 3000 wide, and a limit of 1500 asks for 2000 x 1500. The
                // lower bound of 1 keeps a very thin picture from rounding to an empty size.
                const double factor = double(maxWidth) / shownWidth;
                reader.setScaledSize(QSize(qMax(1, int(std::lround(stored.width() * factor))),
                    qMax(1, int(std::lround(stored.height() * factor)))));
            }
        },
        cancelled.get());
}

void ImageViewerScreen::showEvent(QShowEvent *event)
{
    QWidget::showEvent(event);
    // A page can be shown more than once, for example after being hidden; it is decoded once.
    if (m_started || !m_path)
        return;
    m_started = true;
    load(decodeWidth(window()->width(), devicePixelRatioF()));
}

QCoro::Task<void> ImageViewerScreen::load(int width)
{
    // The page may be deleted while the worker runs, so no member is touched after the wait until
    // this pointer has been checked.
    QPointer<ImageViewerScreen> self(this);
    m_decoding = true;
    StoredPicture picture;
    // An exception from the worker leaves the image null, which leads to the failure view below.
    try {
        auto decoding = runInWorker(
            &ImageViewerScreen::decode, *m_path, width, std::shared_ptr<const std::atomic<bool>>(m_cancelled));
        picture = co_await std::move(decoding);
    } catch (...) { }
    if (!self)
        co_return;
    m_decoding = false;
    if (picture.image.isNull()) {
        showFailure(picture.outcome);
        co_return;
    }
    // The image is set before its page is brought forward, so the empty view is never shown.
    m_picture->setImage(std::move(picture.image));
    m_body->setCurrentWidget(m_picture);
}

void ImageViewerScreen::showFailure(StoredPicture::Outcome outcome)
{
    if (m_failed)
        return;
    m_failed = true;
    m_tooLarge = outcome == StoredPicture::Outcome::tooLarge;
    const QString title = m_tooLarge ? QStringLiteral("This image is too large to show here")
                                     : QStringLiteral("This image can't be shown here");
    const QString message = m_tooLarge
        ? QStringLiteral("It has too many pixels for Stellwick to show. Another app may still open it.")
        : QStringLiteral("It may be damaged or in a format Stellwick can't read. Another app may still open it.");
    auto *failure = new FileViewerMessage(FileViewerGlyph::brokenImage, title, message,
        {FileViewerMessage::openElsewhereButton(this, m_notes, m_file)}, QColor::fromRgba(Accent::amber));
    // The ring and picture pages stay in the stack behind the message, so picture() remains valid.
    m_body->addWidget(failure);
    m_body->setCurrentWidget(failure);
}

void ImageViewerScreen::paintEvent(QPaintEvent *)
{
    // The picture view paints nothing around the fitted picture, so this colour fills its margins.
    QPainter(this).fillRect(rect(), Desk::pageBackground());
}
