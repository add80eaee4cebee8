#pragma once

#include <optional>
#include <QByteArray>
#include <QHash>
#include <QImage>
#include <QObject>
#include <QString>

class QNetworkAccessManager;

// Fetches account photos once per run. Only http and https addresses are asked for; a request has
// a total time limit and a body cap, and a picture whose header claims more pixels than the
// allocation limit is never decoded. A failed address stays failed for the run.
class AvatarPhotoLoader final : public QObject
{
    Q_OBJECT

public:
    static constexpr int timeLimitMs = 15'000;
    static constexpr qint64 maxBodyBytes = 2 * 1024 * 1024;
    static constexpr qint64 maxPixels = 4096LL * 4096LL;

    enum class State { loading, ready, failed };

    static AvatarPhotoLoader &instance();
    // Test hook: forgets every address.
    static void resetForTests();
    // The Google logo's address (a build setting); tests point it at a loopback server.
    static QString googleLogoAddress();
    static void setGoogleLogoAddressForTests(const QString &address);

    // Starts the fetch on first asking; gives where the address stands.
    State request(const QString &address);
    // The picture scaled to cover a square of that side; null unless the address is ready and
    // the picture decodes within the limits.
    QImage picture(const QString &address, int side);

Q_SIGNALS:
    // The address became ready or failed.
    void settled(const QString &address);

private:
    AvatarPhotoLoader();

    struct Entry
    {
        State state = State::loading;
        QByteArray body;
        QHash<int, QImage> bySide;
    };

    void fetch(const QString &address);
    void settle(const QString &address, std::optional<QByteArray> body);

    QNetworkAccessManager *m_network;
    QHash<QString, Entry> m_entries;
};
