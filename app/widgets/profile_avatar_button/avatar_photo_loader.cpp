/*
 * Downloads pictures by address, keeps their bytes in memory and decodes them at the sizes asked
 * for. An address enters the table as loading on its first request and moves once to ready or
 * failed; settle makes that move for a fetch and then announces it. Callers use request to learn
 * the state and picture to get the image once it is ready. Later requests are answered from the
 * table, so one address causes at most one fetch in a loader's life.
 */
#include "widgets/profile_avatar_button/avatar_photo_loader.h"

#include "clock_timer.h"
#include "services/backend_build_settings.h"

#include <memory>
#include <QBuffer>
#include <QImageReader>
#include <QNetworkAccessManager>
#include <QNetworkReply>
#include <QNetworkRequest>
#include <QPointer>
#include <QUrl>

namespace {

// The one loader sits in a replaceable slot, not in a plain static, so that resetForTests can
// destroy it and the next instance() call starts with an empty table.
std::unique_ptr<AvatarPhotoLoader> &photoLoaderSlot()
{
    static std::unique_ptr<AvatarPhotoLoader> loader;
    return loader;
}

QString &googleLogoOverride()
{
    static QString address;
    return address;
}

} // namespace

QString AvatarPhotoLoader::googleLogoAddress()
{
    const QString &address = googleLogoOverride();
    // An empty override means none is set, so setting an empty address returns to the build
    // setting.
    return address.isEmpty() ? backend_build_settings::googleLogoUrl() : address;
}

void AvatarPhotoLoader::setGoogleLogoAddressForTests(const QString &address)
{
    googleLogoOverride() = address;
}

AvatarPhotoLoader &AvatarPhotoLoader::instance()
{
    std::unique_ptr<AvatarPhotoLoader> &slot = photoLoaderSlot();
    if (!slot)
        slot.reset(new AvatarPhotoLoader);
    return *slot;
}

void AvatarPhotoLoader::resetForTests()
{
    // Destroys the loader itself, so a reference taken from instance() before this must not be
    // used after it.
    photoLoaderSlot().reset();
}

AvatarPhotoLoader::AvatarPhotoLoader()
    : m_network(new QNetworkAccessManager(this))
{ }

AvatarPhotoLoader::State AvatarPhotoLoader::request(const QString &address)
{
    const auto found = m_entries.constFind(address);
    if (found != m_entries.constEnd())
        return found->state;
    // Entered as loading before anything else, so that a repeated request finds the entry and
    // starts no second fetch.
    m_entries.insert(address, Entry{});
    const QUrl url(address);
    const QString scheme = url.scheme().toLower();
    if (!url.isValid() || url.host().isEmpty() || (scheme != u"http" && scheme != u"https")) {
        // This failure is told by the return value alone; settled is not emitted for an address
        // that was never fetched.
        m_entries[address].state = State::failed;
        return State::failed;
    }
    fetch(address);
    return m_entries.value(address).state;
}

void AvatarPhotoLoader::fetch(const QString &address)
{
    QNetworkRequest request{QUrl(address)};
    // Redirects are followed, but not from https to http.
    request.setAttribute(QNetworkRequest::RedirectPolicyAttribute, QNetworkRequest::NoLessSafeRedirectPolicy);
    request.setMaximumRedirectsAllowed(3);
    QNetworkReply *reply = m_network->get(request);
    // Zero means no limit on the reply's own buffer; the cap on the body is kept by the handlers
    // below.
    reply->setReadBufferSize(0);
    // As a child of the reply, the timer is deleted with it. It is started once and not restarted
    // by incoming data, so it limits the whole transfer and not just a pause in it.
    auto *limit = new ClockTimer(reply);
    limit->setSingleShot(true);
    // Shared because the readyRead and finished handlers add to the same bytes.
    auto body = std::make_shared<QByteArray>();
    const QPointer<QNetworkReply> guard(reply);
    // The single way out of a fetch: timeout, a body too large and a normal finish all end here,
    // and the mark on the reply lets the first of them win.
    const auto give = [this, address, guard](std::optional<QByteArray> result) {
        if (!guard || guard->property("settled").toBool())
            return;
        // Must come before abort(), which can emit finished at once; that handler then sees the
        // mark and returns.
        guard->setProperty("settled", true);
        guard->abort();
        guard->deleteLater();
        settle(address, std::move(result));
    };
    connect(limit, &ClockTimer::timeout, this, [give] { give(std::nullopt); });
    connect(reply, &QNetworkReply::metaDataChanged, this, [reply, give] {
        // Ends the transfer early when the server announces too large a body. The header may be
        // missing, so the bytes received are counted as well.
        const QVariant length = reply->header(QNetworkRequest::ContentLengthHeader);
        if (length.isValid() && length.toLongLong() > maxBodyBytes)
            give(std::nullopt);
    });
    connect(reply, &QIODevice::readyRead, this, [reply, body, give] {
        body->append(reply->readAll());
        if (body->size() > maxBodyBytes)
            give(std::nullopt);
    });
    connect(reply, &QNetworkReply::finished, this, [reply, body, give] {
        if (reply->property("settled").toBool())
            return;
        // Takes what arrived since the last readyRead, which is why the size is checked once more
        // below.
        body->append(reply->readAll());
        const int status = reply->attribute(QNetworkRequest::HttpStatusCodeAttribute).toInt();
        // A reply without a transport error still fails unless its status is from 200 to 299.
        const bool ok
            = reply->error() == QNetworkReply::NoError && status >= 200 && status < 300 && body->size() <= maxBodyBytes;
        give(ok ? std::optional<QByteArray>(*body) : std::nullopt);
    });
    limit->start(timeLimitMs);
}

void AvatarPhotoLoader::settle(const QString &address, std::optional<QByteArray> body)
{
    Entry &entry = m_entries[address];
    if (body) {
        entry.body = std::move(*body);
        // Set before the trial decode, because picture() gives nothing for an entry that is not
        // ready.
        entry.state = State::ready;
        // A body that does not decode counts as a failure at once.
        if (picture(address, 1).isNull())
            entry.state = State::failed;
    } else {
        entry.state = State::failed;
    }
    // A failed address is not fetched again, so its bytes would only take up memory.
    if (entry.state == State::failed)
        entry.body.clear();
    // Emitted last, so that a listener asking at once sees the final state.
    Q_EMIT settled(address);
}

QImage AvatarPhotoLoader::picture(const QString &address, int side)
{
    auto found = m_entries.find(address);
    if (found == m_entries.end() || found->state != State::ready || side <= 0)
        return {};
    // Each side is decoded once and then served from here, which keeps repeated painting cheap.
    if (const auto cached = found->bySide.constFind(side); cached != found->bySide.constEnd())
        return *cached;
    QBuffer buffer(&found->body);
    buffer.open(QIODevice::ReadOnly);
    QImageReader reader(&buffer);
    // Reads the size the image declares, before its pixels are decoded, so the limit can stop a
    // huge one in time.
    const QSize declared = reader.size();
    // The product is taken in 64 bits because two large int sides could overflow. Exactly 4096 by
    // 4096 still passes.
    if (!declared.isValid() || declared.isEmpty() || qint64(declared.width()) * declared.height() > maxPixels)
        return {};
    // Decoded at the side asked for, covering the square.
    const QSize scaled = declared.scaled(side, side, Qt::KeepAspectRatioByExpanding);
    reader.setScaledSize(scaled);
    QImage image = reader.read();
    if (image.isNull())
        return {};
    // Cuts the middle square out of the longer direction: a 400 by 200 picture at side 80 is
    // scaled to 160 by 80 and cropped from x = 40, losing 40 pixels at each end.
    const QRect crop((image.width() - side) / 2, (image.height() - side) / 2, side, side);
    image = image.copy(crop);
    found->bySide.insert(side, image);
    return image;
}
