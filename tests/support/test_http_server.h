#pragma once

#include <functional>
#include <QAbstractHttpServer>
#include <QHttpServerResponder>
#include <QList>
#include <QUrl>

// One request as it arrived on the wire.
struct RecordedRequest
{
    QByteArray method;
    QString path;
    QString query;
    QList<QPair<QByteArray, QByteArray>> headers;
    QByteArray body;

    QByteArray header(const QByteArray &name) const;
};

// A loopback HTTP server on a free port that records every request it receives. The handler
// gets the responder and may answer at once, later, or never.
class TestHttpServer final : public QAbstractHttpServer
{
    Q_OBJECT

public:
    using Handler = std::function<void(const RecordedRequest &, QHttpServerResponder &&)>;

    explicit TestHttpServer(QObject *parent = nullptr);

    void setHandler(Handler handler) { m_handler = std::move(handler); }
    quint16 port() const { return m_port; }
    QUrl url(const QString &path = {}) const;
    const QList<RecordedRequest> &requests() const { return m_requests; }

Q_SIGNALS:
    void requestReceived();

protected:
    bool handleRequest(const QHttpServerRequest &request, QTcpSocket *socket) override;
    void missingHandler(const QHttpServerRequest &request, QTcpSocket *socket) override;

private:
    Handler m_handler;
    QList<RecordedRequest> m_requests;
    quint16 m_port = 0;
};
