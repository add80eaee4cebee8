#pragma once

#include "channels/method_channel.h"

#include <optional>
#include <QList>

// The host side of "com.kestrova.app/desktop_ui": records every call, answers through the real
// codec and messenger, and sends the host's own calls.
class FakeUiHost
{
public:
    FakeUiHost();
    ~FakeUiHost();

    QList<MethodCall> calls;
    QString failing; // a method answered with an error
    bool holdReplies = false; // keep replies until answerHeld()

    QList<MethodCall> callsOf(const QString &method) const;
    void answerHeld();
    // Sends a call to the application and waits for its answer.
    MethodResult send(const QString &method, const EncodableValue &arguments = {});

private:
    MethodChannel m_channel;
    QList<MethodReply> m_held;
};
