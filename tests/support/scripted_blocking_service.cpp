/*
 * Holds the host end of the blocking channel for the object's lifetime: incoming calls are logged
 * and answered from a table, and raise sends events the other way over the same channel.
 */
#include "scripted_blocking_service.h"

#include "await.h"
#include "channels/method_channel.h"
#include "platform/desktop/desktop_blocking_channel.h"

namespace {

MethodChannel nativeSide()
{
    return MethodChannel(DesktopBlockingChannel::channelName, BinaryMessenger::host());
}

} // namespace

ScriptedBlockingService::ScriptedBlockingService()
{
    // The handler captures this, so the destructor has to clear it before the members go.
    nativeSide().setMethodCallHandler([this](const MethodCall &call, MethodReply reply) {
        m_calls.append(call);
        // A method without an entry gets a default-constructed value, still as a success.
        reply.success(m_answers.value(call.method));
    });
}

ScriptedBlockingService::~ScriptedBlockingService()
{
    nativeSide().setMethodCallHandler({});
}

QList<MethodCall> ScriptedBlockingService::callsOf(const QString &method) const
{
    QList<MethodCall> found;
    for (const MethodCall &call : m_calls) {
        if (call.method == method)
            found.append(call);
    }
    return found;
}

void ScriptedBlockingService::raise(const QString &event, const EncodableValue &arguments) const
{
    const MethodResult taken = awaitOrFail(nativeSide().invokeMethod(event, arguments));
    EXPECT_TRUE(taken.isSuccess()) << "the app did not take " << event.toStdString();
}
