#pragma once

#include <ctime>
#include <QByteArray>
#include <QtGlobal>

// Switches the process's local time zone for one test and restores the previous one.
class LocalTimeZone final
{
public:
    explicit LocalTimeZone(const QByteArray &zone)
        : m_hadZone(qEnvironmentVariableIsSet("TZ"))
        , m_previous(qgetenv("TZ"))
    {
        qputenv("TZ", zone);
        tzset();
    }
    ~LocalTimeZone()
    {
        if (m_hadZone)
            qputenv("TZ", m_previous);
        else
            qunsetenv("TZ");
        tzset();
    }
    LocalTimeZone(const LocalTimeZone &) = delete;
    LocalTimeZone &operator=(const LocalTimeZone &) = delete;

private:
    bool m_hadZone;
    QByteArray m_previous;
};
