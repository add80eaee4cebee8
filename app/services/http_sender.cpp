/*
 * Sends one HTTP request and waits for its reply within a time limit. Any answer with a status,
 * 404 and 500 included, is returned as a response; a timeout, a lost reply or no status throws
 * ApiTransportError.
 */
#include "services/http_sender.h"

#include "services/api_transport_error.h"
#include "signal_wait.h"

#include <QNetworkAccessManager>
#include <QNetworkReply>
#include <QNetworkRequest>
#include <QPointer>

QCoro::Task<HttpResponse> HttpSender::send(QNetworkAccessManager *manager, QByteArray method, QUrl url,
    HttpHeaders headers, QByteArray body, std::chrono::milliseconds timeLimit)
{
    QNetworkRequest request(url);
    for (const auto &[name, value] : headers)
        request.setRawHeader(name.toUtf8(), value.toUtf8());
    // Qt would otherwise answer 401 challenges and follow redirects on its own.
    request.setAttribute(QNetworkRequest::AuthenticationReuseAttribute, QNetworkRequest::Manual);
    request.setAttribute(QNetworkRequest::RedirectPolicyAttribute, QNetworkRequest::ManualRedirectPolicy);

    // POST and PUT take the overload with a body even when it is empty.
    QPointer<QNetworkReply> reply = body.isEmpty() && method != "POST" && method != "PUT"
        ? manager->sendCustomRequest(request, method)
        : manager->sendCustomRequest(request, method, body);
    // A reply already finished will not emit the signal again, so waiting for it would run into
    // the limit.
    bool inTime = reply->isFinished();
    if (!inTime) {
        SignalWait finished(reply.data(), &QNetworkReply::finished, timeLimit);
        inTime = co_await finished;
    }
    // The reply can be destroyed during the wait, which clears the QPointer.
    if (!reply)
        throw ApiTransportError("The request was dropped");
    // Frees the reply on each exit below, throws included.
    std::unique_ptr<QNetworkReply, void (*)(QNetworkReply *)> owner(
        reply.data(), [](QNetworkReply *r) { r->deleteLater(); });
    if (!inTime) {
        reply->abort();
        throw ApiTransportError("TimeoutException after " + std::to_string(timeLimit.count()) + " ms");
    }
    const QVariant status = reply->attribute(QNetworkRequest::HttpStatusCodeAttribute);
    if (!status.isValid())
        throw ApiTransportError(reply->errorString().toStdString());
    co_return HttpResponse{status.toInt(), reply->readAll()};
}
