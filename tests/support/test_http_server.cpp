/*
 * Runs a loopback HTTP server inside the test process. Each request is copied into a
 * RecordedRequest, stored and announced by a signal before the handler gets it, so a test can wait
 * for a request that is never answered. Without a handler the answer is 404.
 */
#include "test_http_server.h"

#include <QHttpServerRequest>

QByteArray RecordedRequest::header(const QByteArray &name) const
{
    // HTTP header names ignore case. The first match wins, and an absent header gives an empty
    // array.
    for (const auto &[key, value] : headers) {
        if (key.compare(name, Qt::CaseInsensitive) == 0)
            return value;
    }
    return {};
}

TestHttpServer::TestHttpServer(QObject *parent)
    : QAbstractHttpServer(parent)
{
    // Port 0 lets the system choose a free port; listen returns the chosen one, or 0 on failure.
    m_port = listen(QHostAddress::LocalHost, 0);
}

QUrl TestHttpServer::url(const QString &path) const
{
    return QUrl(QStringLiteral("http://127.0.0.1:%1%2").arg(m_port).arg(path));
}

bool TestHttpServer::handleRequest(const QHttpServerRequest &request, QTcpSocket *socket)
{
    RecordedRequest recorded;
    switch (request.method()) {
    case QHttpServerRequest::Method::Get:
        recorded.method = "GET";
        break;
    case QHttpServerRequest::Method::Post:
        recorded.method = "POST";
        break;
    case QHttpServerRequest::Method::Put:
        recorded.method = "PUT";
        break;
    case QHttpServerRequest::Method::Delete:
        recorded.method = "DELETE";
        break;
    case QHttpServerRequest::Method::Patch:
        recorded.method = "PATCH";
        break;
    case QHttpServerRequest::Method::Head:
        recorded.method = "HEAD";
        break;
    case QHttpServerRequest::Method::Options:
        recorded.method = "OPTIONS";
        break;
    default:
        recorded.method = "OTHER";
        break;
    }
    recorded.path = request.url().path();
    recorded.query = request.url().query();
    recorded.headers = request.headers();
    recorded.body = request.body();
    m_requests.append(recorded);
    // m_handler is read after this, so a directly connected slot can still set the handler for
    // this very request.
    Q_EMIT requestReceived();

    QHttpServerResponder responder = makeResponder(request, socket);
    if (m_handler)
        m_handler(recorded, std::move(responder));
    else
        responder.write(QHttpServerResponder::StatusCode::NotFound);
    // Tells the base class that the request is taken, even if the handler answers later.
    return true;
}

void TestHttpServer::missingHandler(const QHttpServerRequest &request, QTcpSocket *socket)
{
    makeResponder(request, socket).write(QHttpServerResponder::StatusCode::NotFound);
}
