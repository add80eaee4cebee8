#pragma once

#include "channels/method_channel.h"

#include <QList>
#include <QStringList>

// The host side of "com.kestrova.app/desktop" for engine tests: answers through the real codec and
// messenger and records every call.
class FakeDesktopHost
{
public:
    FakeDesktopHost();
    ~FakeDesktopHost();

    QList<MethodCall> calls;
    EncodableValue foreground; // the answer of "getForeground"
    qint64 idleSeconds = 0;
    EncodableValue listApps = EncodableList();
    bool restoreAnswer = true;
    QString failing; // a method answered with an error

    QList<MethodCall> callsOf(const QString &method) const;
    // Sends "onForeground" and lets the engine's decision run.
    void sendForeground(const EncodableValue &window);

private:
    MethodChannel m_channel;
};

EncodableValue windowOf(const QString &exe, qint64 hwnd, qint64 pid = 1, const QString &path = {});
// Runs queued work (messenger hops, started passes) until nothing is left.
void settle();
// Waits until the engine's unawaited settings writes have landed, so none resumes after the test.
void flushStore();
