#pragma once

#include <QByteArray>
#include <QString>
#include <stop_token>

// The Secret Service as credential protection uses it: it keeps one key for the current user.
// Calls block, so they run on a worker thread; a stop request makes a pending call give up soon.
class SecretServiceClient
{
public:
    enum class Outcome { found, notStored, failed };
    struct Lookup
    {
        Outcome outcome = Outcome::failed;
        QByteArray key; // when found
        QString error; // when failed
    };

    virtual ~SecretServiceClient() = default;
    virtual Lookup lookupKey(std::stop_token stop) = 0;
    // An empty text on success, else the error.
    virtual QString storeKey(const QByteArray &key, std::stop_token stop) = 0;
};
