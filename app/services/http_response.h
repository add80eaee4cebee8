#pragma once

#include <QByteArray>

// One HTTP answer as the back-end client sees it: the status and the raw body.
struct HttpResponse
{
    int statusCode = 0;
    QByteArray body;
};
