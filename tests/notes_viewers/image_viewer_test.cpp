/*
 * Opens stored pictures in the image viewer and checks what it shows, from a normal decode to the
 * messages for damaged, missing and oversized files. The fixture's helper goes through the app's
 * own navigation and waits until the viewer has reached an outcome before a test looks at it.
 * Decoding is also called directly, once cancelled midway and once to the end. The zoom tests
 * advance the fixture's clock by hand, so that states in the middle of an animation can be read.
 */
#include "screens/file_viewer/file_viewer_message.h"
#include "screens/file_viewer/image_pan_zoom_view.h"
#include "screens/file_viewer/image_viewer_screen.h"
#include "widgets/notes/file_tile.h"
#include "widgets/notes/stored_picture.h"

#include "picture_test_files.h"
#include "viewer_fixture.h"

#include <atomic>
#include <QBuffer>
#include <QFile>
#include <QImage>
#include <QImageReader>
#include <QImageWriter>
#include <QPainter>
#include <QTest>

namespace {

QByteArray writtenImage(QSize size, const char *format)
{
    QImage image(size, QImage::Format_RGB32);
    image.fill(QColor(30, 120, 200));
    // The painter is a temporary that ends with this statement, so nothing is painting on the
    // image when it is saved.
    QPainter(&image).fillRect(QRect(QPoint(), size / 2), Qt::white);
    QByteArray bytes;
    QBuffer buffer(&bytes);
    buffer.open(QIODevice::WriteOnly);
    EXPECT_TRUE(image.save(&buffer, format)) << format;
    return bytes;
}

// Qt reads GIF but does not write it: one transparent pixel, byte by byte.
const QByteArray onePixelGif("GIF89a\x01\x00\x01\x00\x80\x00\x00\xff\xff\xff\x00\x00\x00!\xf9\x04\x01\x00\x00\x00\x00,"
                             "\x00\x00\x00\x00\x01\x00\x01\x00\x00\x02\x02\x44\x01\x00;",
    43);

class ImageViewerTest : public ViewerTest
{
protected:
    // Returns null when another kind of page is on top, so callers assert the result before using
    // it. The wait ends on a missing file, a failure or a decoded image; a picture refused for its
    // size has to count as one of these too, or the wait would time out.
    ImageViewerScreen *openImage(const VaultFile &file)
    {
        openFile(file);
        auto *viewer = qobject_cast<ImageViewerScreen *>(topPage());
        EXPECT_TRUE(viewer) << "no image viewer on top";
        if (viewer) {
            EXPECT_TRUE(waitUntil(
                [viewer] { return viewer->missing() || viewer->failed() || !viewer->picture()->image().isNull(); }));
        }
        settle();
        return viewer;
    }
};

TEST_F(ImageViewerTest, PicturesDecodeNoWiderThanThemselves)
{
    // Without the plugin the WebP row would fail inside the helper, for a less obvious reason.
    ASSERT_TRUE(QImageWriter::supportedImageFormats().contains("webp")) << "qt6-image-formats-plugins is missing";
    // The window is 1000 wide at ratio 1: a decode width of 2000.
    const QList<std::tuple<QString, QByteArray, QSize>> pictures{
        {u"photo.png"_qs, writtenImage({300, 200}, "PNG"), {300, 200}},
        {u"photo.jpg"_qs, writtenImage({300, 200}, "JPEG"), {300, 200}},
        {u"photo.bmp"_qs, writtenImage({300, 200}, "BMP"), {300, 200}},
        {u"photo.webp"_qs, writtenImage({300, 200}, "WEBP"), {300, 200}},
        {u"pixel.gif"_qs, onePixelGif, {1, 1}},
        {u"receipt.png"_qs, writtenImage({800, 8000}, "PNG"), {800, 8000}},
        {u"panorama.jpg"_qs, writtenImage({3000, 300}, "JPEG"), {2000, 200}},
    };
    // Only the width is limited. The panorama comes down from 3000 to 2000 and its height with it,
    // 300 × 2000 / 3000 = 200, while the receipt keeps its 8000 rows because it is just 800 wide.
    for (const auto &[name, bytes, decoded] : pictures) {
        SCOPED_TRACE(name.toStdString());
        ImageViewerScreen *viewer = openImage(store(name, bytes));
        ASSERT_TRUE(viewer);
        EXPECT_FALSE(viewer->failed());
        EXPECT_EQ(viewer->picture()->image().size(), decoded);
        EXPECT_TRUE(viewer->picture()->isVisible());
        EXPECT_EQ(viewer->picture()->accessibleName(), name);
        navigator->pop();
        settle();
    }
}

TEST_F(ImageViewerTest, DecodeWidthFollowsTheWindow)
{
    // The width is twice the window's at its pixel ratio, held between 256 and 4096: 1000 × 3 × 2
    // = 6000 is cut to 4096, and 100 × 1 × 2 = 200 is raised to 256.
    const QList<std::tuple<double, double, int>> widths{
        {1000, 1.5, 3000}, {1000, 3, 4096}, {100, 1, 256}, {500, 1, 1000}, {1000, 1, 2000}};
    for (const auto &[width, ratio, decoded] : widths)
        EXPECT_EQ(ImageViewerScreen::decodeWidth(width, ratio), decoded) << width << " at " << ratio;
}

TEST_F(ImageViewerTest, UnreadableAndMissingPicturesGetTheirViews)
{
    ImageViewerScreen *viewer = openImage(store(u"not really.png"_qs, "just some text, not a picture"));
    ASSERT_TRUE(viewer);
    EXPECT_TRUE(viewer->failed());
    auto *failure = viewer->findChild<FileViewerMessage *>();
    ASSERT_TRUE(failure);
    EXPECT_TRUE(failure->isVisible());
    EXPECT_EQ(failure->title(), u"This image can't be shown here"_qs);
    EXPECT_EQ(failure->message(),
        u"It may be damaged or in a format Stellwick can't read. Another app may still open it."_qs);
    EXPECT_EQ(failure->iconColor(), QColor::fromRgba(0xFFF59E0B));
    auto *openElsewhere = failure->findChild<QAbstractButton *>(u"file_viewer_open_elsewhere"_qs);
    ASSERT_TRUE(openElsewhere);
    EXPECT_EQ(openElsewhere->text(), u"Open in another app"_qs);
    click(openElsewhere);
    ASSERT_TRUE(waitUntil([this] { return !snackText().isEmpty(); }));
    EXPECT_EQ(snackText(), u"Could not open this file."_qs);
    navigator->pop();
    settle();

    // Stored first and then removed from the disk, so the viewer is handed a valid record whose
    // file is gone.
    const VaultFile gone = store(u"gone.png"_qs, writtenImage({10, 10}, "PNG"));
    QFile::remove(diskPath(gone));
    viewer = openImage(gone);
    ASSERT_TRUE(viewer);
    EXPECT_TRUE(viewer->missing());
    auto *missing = viewer->findChild<FileViewerMessage *>();
    ASSERT_TRUE(missing);
    EXPECT_EQ(missing->title(), u"This file is missing"_qs);
    EXPECT_EQ(missing->message(), u"It is no longer on this phone."_qs);
    EXPECT_FALSE(missing->findChild<QWidget *>(u"file_viewer_open_elsewhere"_qs));
    click(find(u"file_viewer_share"_qs));
    EXPECT_EQ(snackText(), u"This file is missing from the phone."_qs);
}

TEST_F(ImageViewerTest, PicturesTooLargeToDecodeSaySo)
{
    for (const auto &[name, bytes] : {std::pair(u"scan.png"_qs, picture_test_files::monochromePng(30000, 30000)),
             std::pair(u"screen.gif"_qs, picture_test_files::wideScreenGif())}) {
        SCOPED_TRACE(name.toStdString());
        const VaultFile file = store(name, bytes);
        EXPECT_TRUE(FileThumbnail::decode(diskPath(file)).isNull());
        ImageViewerScreen *viewer = openImage(file);
        ASSERT_TRUE(viewer);
        EXPECT_TRUE(viewer->tooLarge());
        auto *failure = viewer->findChild<FileViewerMessage *>();
        ASSERT_TRUE(failure);
        EXPECT_EQ(failure->title(), u"This image is too large to show here"_qs);
        EXPECT_EQ(
            failure->message(), u"It has too many pixels for Stellwick to show. Another app may still open it."_qs);
        EXPECT_TRUE(failure->findChild<QWidget *>(u"file_viewer_open_elsewhere"_qs));
        navigator->pop();
        settle();
    }
}

TEST_F(ImageViewerTest, ADecodingNoLongerWantedStopsAtItsNextRead)
{
    const VaultFile file = store(u"wide.png"_qs, writtenImage({3000, 2000}, "PNG"));
    // The flag is raised from the decode's own callback, at a fixed point, so the test needs no
    // second thread and no timing.
    std::atomic<bool> cancelled = false;
    // Given up once the picture's header is read and its pixels are next.
    const StoredPicture picture = StoredPicture::decode(
        diskPath(file), [&cancelled](QImageReader &) { cancelled = true; }, &cancelled);
    EXPECT_EQ(picture.outcome, StoredPicture::Outcome::cancelled);
    EXPECT_TRUE(picture.image.isNull());
    EXPECT_EQ(ImageViewerScreen::decode(diskPath(file), 500).outcome, StoredPicture::Outcome::decoded);
}

TEST_F(ImageViewerTest, DoubleClickZoomsOnThePointAndBack)
{
    ImagePanZoomView view;
    view.resize(400, 300);
    view.setImage(QImage(40, 30, QImage::Format_RGB32));
    // Dividing by the current scale makes the pinch an absolute scale: after a case that ended at
    // 2.5, a pinch of 1.005 is applied as a factor of 0.402.
    const auto scaleAfter = [&](double pinch, QPointF tap) {
        view.zoomBy(pinch / ImagePanZoomView::scaleOf(view.transform()), QPointF());
        view.doubleTap(tap);
        clock->advance(ImagePanZoomView::zoomMs);
        return view.transform();
    };
    // The shift keeps the tapped point in place: 100 - 2.5 × 100 = -150 and 50 - 2.5 × 50 = -75.
    const QTransform zoomedIn(2.5, 0, 0, 2.5, -150, -75);
    // A scale of 1.005 still counts as not zoomed, so the tap zooms in; 1.02 counts as zoomed, so
    // the tap goes back.
    const QList<std::tuple<double, QTransform>> cases{
        {1.0, zoomedIn}, {1.005, zoomedIn}, {1.02, QTransform()}, {2.5, QTransform()}};
    for (const auto &[pinch, target] : cases) {
        EXPECT_EQ(scaleAfter(pinch, {100, 50}), target) << pinch;
        EXPECT_FALSE(view.zooming());
    }
    // The tapped point stays where it was.
    EXPECT_EQ(zoomedIn.map(QPointF(100, 50)), QPointF(100, 50));

    // Halfway the animation has moved part of the way; a second tap starts from there.
    view.doubleTap({100, 50});
    clock->advance(ImagePanZoomView::zoomMs / 2);
    // The last case above ended unzoomed, so this tap zooms in. An even pace would give 1.75 here;
    // the bounds leave room for an easing curve.
    const double halfway = ImagePanZoomView::scaleOf(view.transform());
    EXPECT_GT(halfway, 1.5);
    EXPECT_LT(halfway, 2.5);
    EXPECT_TRUE(view.zooming());
    view.doubleTap({0, 0});
    clock->advance(ImagePanZoomView::zoomMs);
    EXPECT_EQ(view.transform(), QTransform());
}

TEST_F(ImageViewerTest, LeavingDuringTheZoomStopsIt)
{
    ImageViewerScreen *viewer = openImage(store(u"photo.png"_qs, writtenImage({300, 200}, "PNG")));
    ASSERT_TRUE(viewer);
    ImagePanZoomView *picture = viewer->picture();
    QTest::mouseDClick(picture, Qt::LeftButton, {}, QPoint(200, 100));
    EXPECT_TRUE(picture->zooming());
    clock->advance(50);
    const QTransform partWay = picture->transform();
    EXPECT_GT(ImagePanZoomView::scaleOf(partWay), 1.0);
    click(find(u"file_viewer_back"_qs));
    EXPECT_TRUE(waitUntil([this] { return openEnded(); }));
    // A whole zoom's time passes after the viewer is left, so an animation still running would get
    // its ticks here.
    clock->advance(ImagePanZoomView::zoomMs);
    settle();
    EXPECT_EQ(topPage(), home);
}

} // namespace
