/*
 * Records the application's calls on the UI channel and answers them with success, with an error
 * for one chosen method, or later on request. In the other direction, send() makes a call and
 * waits for the result.
 */
#include "fake_ui_host.h"

#include "await.h"
#include "channels/binary_messenger.h"

FakeUiHost::FakeUiHost()
    : m_channel(QStringLiteral("com.kestrova.app/desktop_ui"), BinaryMessenger::host())
{
    m_channel.setMethodCallHandler([this](const MethodCall &call, MethodReply reply) {
        calls.append(call);
        // The failing method is refused at once, even while replies are being held.
        if (call.method == failing)
            reply.error(QStringLiteral("failed"), QStringLiteral("host refused"));
        else if (holdReplies)
            m_held.append(reply);
        else
            reply.success();
    });
}

FakeUiHost::~FakeUiHost()
{
    // Kept replies are answered before the handler goes, so callers still waiting on them can
    // finish.
    answerHeld();
    m_channel.setMethodCallHandler({});
}

QList<MethodCall> FakeUiHost::callsOf(const QString &method) const
{
    QList<MethodCall> out;
    for (const MethodCall &call : calls) {
        if (call.method == method)
            out.append(call);
    }
    return out;
}

void FakeUiHost::answerHeld()
{
    // The list is emptied first, so a call held while these replies go out stays for the next
    // round.
    const QList<MethodReply> held = std::exchange(m_held, {});
    for (const MethodReply &reply : held)
        reply.success();
}

MethodResult FakeUiHost::send(const QString &method, const EncodableValue &arguments)
{
    return awaitOrFail(m_channel.invokeMethod(method, arguments));
}
