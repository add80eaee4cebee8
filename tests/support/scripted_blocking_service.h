#pragma once

#include "channels/encodable_value.h"
#include "channels/method_call.h"

#include <QHash>
#include <QList>
#include <QString>

// The phone platform's blocking service as a test scripts it: answers the channel's methods from
// a table (null for the rest) and records every call. Replaces the stand-in's answerer while alive.
class ScriptedBlockingService final
{
public:
    ScriptedBlockingService();
    ~ScriptedBlockingService();
    ScriptedBlockingService(const ScriptedBlockingService &) = delete;
    ScriptedBlockingService &operator=(const ScriptedBlockingService &) = delete;

    void answer(const QString &method, EncodableValue value) { m_answers.insert(method, std::move(value)); }
    QList<MethodCall> callsOf(const QString &method) const;

private:
    QHash<QString, EncodableValue> m_answers;
    QList<MethodCall> m_calls;
};
