#pragma once

#include "services/http_headers.h"
#include "services/http_response.h"

#include <chrono>
#include <QByteArray>
#include <QCoro/QCoroTask>
#include <QUrl>

class QNetworkAccessManager;

// One HTTP request with a limit on its total time (Qt's transfer time-out only measures
// inactivity). Any answer with a status is a response; no answer or the limit passing throws
// ApiTransportError.
class HttpSender final
{
public:
    HttpSender() = delete;

    static QCoro::Task<HttpResponse> send(QNetworkAccessManager *manager, QByteArray method, QUrl url,
        HttpHeaders headers, QByteArray body, std::chrono::milliseconds timeLimit);
};
