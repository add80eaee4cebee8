/*
 * Runs AvatarPhotoLoader against a local HTTP server that offers a good picture, an oversized
 * body, a PNG with a false size, an empty body and a reply held back. Calling request() both
 * starts a fetch and reports its state, so tests poll it and then take the decoded image from
 * picture(). The loader is a shared instance that remembers outcomes by address, so it is reset
 * before and after a test. The server's record of requests shows whether an address was fetched
 * again.
 */
#include "await.h"
#include "test_environment.h"
#include "test_http_server.h"
#include "widgets/profile_avatar_button/avatar_photo_loader.h"

#include <memory>
#include <QBuffer>
#include <QImage>
#include <QtEndian>
#include <vector>

using namespace Qt::StringLiterals;

namespace {

using State = AvatarPhotoLoader::State;

QByteArray pngOf(const QSize &size)
{
    QImage image(size, QImage::Format_RGB32);
    image.fill(Qt::red);
    QByteArray bytes;
    QBuffer buffer(&bytes);
    buffer.open(QIODevice::WriteOnly);
    image.save(&buffer, "PNG");
    return bytes;
}

// The CRC-32 that PNG chunks carry, worked out bit by bit. Subtracting the low bit from 0 gives a
// mask of all ones or all zeros, so the polynomial is mixed in only when that bit was set.
quint32 crcOf(const QByteArray &data)
{
    quint32 crc = 0xFFFFFFFFu;
    for (const char byte : data) {
        crc ^= quint8(byte);
        for (int bit = 0; bit < 8; ++bit)
            crc = (crc >> 1) ^ (0xEDB88320u & (0u - (crc & 1u)));
    }
    return ~crc;
}

// A real PNG whose header claims far more pixels than it holds, with a valid header checksum.
QByteArray pngClaiming(int width, int height)
{
    QByteArray bytes = pngOf({2, 2});
    // Signature (8), then the IHDR chunk: length (4), type (4), width, height, ..., CRC.
    qToBigEndian<quint32>(quint32(width), bytes.data() + 16);
    qToBigEndian<quint32>(quint32(height), bytes.data() + 20);
    // The checksum covers the chunk type and its 13 data bytes, 17 in all from offset 12, but not
    // the length before them. It is stored right behind, at 12 + 17 = 29, and has to be computed
    // after both sizes are written.
    qToBigEndian<quint32>(crcOf(bytes.mid(12, 17)), bytes.data() + 29);
    return bytes;
}

class AvatarPhotoTest : public TestEnvironment
{
protected:
    void SetUp() override
    {
        TestEnvironment::SetUp();
        AvatarPhotoLoader::resetForTests();
        server = std::make_unique<TestHttpServer>();
        server->setHandler([this](const RecordedRequest &request, QHttpServerResponder &&responder) {
            // Keeping the responder without writing to it leaves the request open, so the loader
            // gets no answer.
            if (request.path == u"/slow.png") {
                held.push_back(std::make_shared<QHttpServerResponder>(std::move(responder)));
                return;
            }
            // A path not listed below, such as /missing.png, is answered with an empty body rather
            // than an error status.
            QByteArray body;
            if (request.path == u"/me.png")
                body = pngOf({300, 200});
            else if (request.path == u"/huge.png")
                body = QByteArray(AvatarPhotoLoader::maxBodyBytes + 1024, 'x');
            else if (request.path == u"/claims.png")
                body = pngClaiming(100'000, 100'000);
            responder.write(body, QByteArrayLiteral("image/png"));
        });
    }
    void TearDown() override
    {
        // Taken down from the asking side to the answering side: the loader, the replies still
        // held, then the server whose handler uses held.
        AvatarPhotoLoader::resetForTests();
        held.clear();
        server.reset();
        TestEnvironment::TearDown();
    }

    // Asks for the address until it is no longer loading and returns the state reached. Polling
    // relies on repeated requests joining the fetch already under way. If the wait runs out, the
    // test is marked failed and the state is still returned.
    State settle(const QString &address)
    {
        AvatarPhotoLoader &loader = AvatarPhotoLoader::instance();
        loader.request(address);
        EXPECT_TRUE(waitUntil([&] { return loader.request(address) != State::loading; })) << address.toStdString();
        return loader.request(address);
    }

    std::unique_ptr<TestHttpServer> server;
    std::vector<std::shared_ptr<QHttpServerResponder>> held;
};

TEST_F(AvatarPhotoTest, APictureIsFetchedOnceAndDecodedAtTheSideAsked)
{
    const QString address = server->url(u"/me.png"_s).toString();
    EXPECT_EQ(settle(address), State::ready);
    const QImage picture = AvatarPhotoLoader::instance().picture(address, 108);
    // The source is 300 by 200, so this also shows that the picture comes back square.
    EXPECT_EQ(picture.size(), QSize(108, 108));
    EXPECT_EQ(settle(address), State::ready);
    EXPECT_EQ(server->requests().size(), 1);
}

TEST_F(AvatarPhotoTest, FailuresFallBackAndAreNotAskedAgain)
{
    const QString tooBig = server->url(u"/huge.png"_s).toString();
    const QString claims = server->url(u"/claims.png"_s).toString();
    const QString missing = server->url(u"/missing.png"_s).toString();
    // One body is 1024 bytes over the limit. The other is tiny but claims 100,000 by 100,000
    // pixels, about 40 GB at four bytes each, so a check on the body's length alone would not stop
    // it.
    for (const QString &address : {tooBig, claims}) {
        EXPECT_EQ(settle(address), State::failed) << address.toStdString();
        EXPECT_TRUE(AvatarPhotoLoader::instance().picture(address, 108).isNull());
    }
    EXPECT_EQ(settle(missing), State::failed);
    // Taken after the failures, so an unchanged number shows that a failed address is remembered
    // and not fetched again.
    const qsizetype asked = server->requests().size();
    EXPECT_EQ(settle(tooBig), State::failed);
    EXPECT_EQ(server->requests().size(), asked);

    // Only web addresses are asked for.
    for (const QString &address :
        {u"file:///etc/passwd"_s, u"qrc:/images/me.png"_s, u"not a url"_s, u"ftp://127.0.0.1/me.png"_s}) {
        // The very first call already answers failed, so no waiting is needed.
        EXPECT_EQ(AvatarPhotoLoader::instance().request(address), State::failed) << address.toStdString();
    }
    EXPECT_EQ(server->requests().size(), asked);
}

TEST_F(AvatarPhotoTest, AReplyPastTheTimeLimitFails)
{
    const QString address = server->url(u"/slow.png"_s).toString();
    AvatarPhotoLoader &loader = AvatarPhotoLoader::instance();
    EXPECT_EQ(loader.request(address), State::loading);
    // Waits until the server holds the request, so the limit is tested on a reply that is really
    // outstanding.
    ASSERT_TRUE(waitUntil([&] { return !held.empty(); }));
    // The limit is exact: one millisecond short still counts as loading, and reaching it fails.
    clock->advance(AvatarPhotoLoader::timeLimitMs - 1);
    EXPECT_EQ(loader.request(address), State::loading);
    clock->advance(1);
    EXPECT_EQ(loader.request(address), State::failed);
}

} // namespace
