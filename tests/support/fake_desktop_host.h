#pragma once

#include "channels/method_channel.h"

#include <QHash>
#include <QList>
#include <QSet>
#include <QStringList>
#include <vector>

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
    bool packaged = false; // the answer of "isPackaged"
    bool launchAtStartup = false; // read and written by "getLaunchAtStartup" and "setLaunchAtStartup"

    QList<MethodCall> callsOf(const QString &method) const;
    // Sends "onForeground" and lets the engine's decision run.
    void sendForeground(const EncodableValue &window);

    // Answers later calls of the method with an error of that code.
    void fail(const QString &method, const QString &code = QStringLiteral("failed"));
    // Keeps the answers of later calls of the method until released. An answer is worked out when
    // its call arrives, as the real host does, so a held read still gives what it read then.
    void hold(const QString &method);
    // Sends the oldest kept answer of the method; false when none is kept.
    bool release(const QString &method);

private:
    struct HeldAnswer
    {
        QString method;
        MethodReply reply;
        MethodResult result;
    };

    MethodResult answer(const MethodCall &call);

    MethodChannel m_channel;
    QHash<QString, QString> m_failures;
    QSet<QString> m_holding;
    std::vector<HeldAnswer> m_held;
};

EncodableValue windowOf(const QString &exe, qint64 hwnd, qint64 pid = 1, const QString &path = {});
// Runs queued work (messenger hops, started passes) until nothing is left.
void settle();
// Waits until the engine's unawaited settings writes have landed, so none resumes after the test.
void flushStore();
