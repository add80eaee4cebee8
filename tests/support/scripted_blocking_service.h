#pragma once

#include "channels/encodable_value.h"
#include "channels/method_call.h"

#include <QHash>
#include <QList>
#include <QString>

// The phone platform's blocking service as a test scripts it: answers the channel's methods from
// a table (null for the rest), records every call and raises the service's events. Replaces the
// stand-in's answerer while alive. Permissions are answers like any other: a changed answer of
// "isUsageAccessEnabled" or "isOverlayEnabled" is what the app reads at its next check.
class ScriptedBlockingService final
{
public:
    ScriptedBlockingService();
    ~ScriptedBlockingService();
    ScriptedBlockingService(const ScriptedBlockingService &) = delete;
    ScriptedBlockingService &operator=(const ScriptedBlockingService &) = delete;

    void answer(const QString &method, EncodableValue value) { m_answers.insert(method, std::move(value)); }
    QList<MethodCall> callsOf(const QString &method) const;
    // Sends one of the service's events ("onBlockedAppLaunched", "onDeepLinkNavigate") to the app
    // as the platform's service does, and returns once the app took it; the app's client publishes
    // it on a later turn of the event loop.
    void raise(const QString &event, const EncodableValue &arguments) const;

private:
    QHash<QString, EncodableValue> m_answers;
    QList<MethodCall> m_calls;
};
