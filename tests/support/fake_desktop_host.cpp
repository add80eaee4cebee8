/*
 * Plays the desktop host for the engine: a call arrives over the channel, is recorded, gets its
 * answer from the public fields or a scripted failure, and is answered at once or kept. Held
 * answers leave through release(), oldest first for each method. The free functions at the end run
 * the event loop, so that work behind a call or a settings write is done before a test checks it.
 */
#include "fake_desktop_host.h"

#include "await.h"
#include "channels/binary_messenger.h"
#include "storage/settings_store.h"

#include <algorithm>
#include <QCoreApplication>

FakeDesktopHost::FakeDesktopHost()
    : m_channel(QStringLiteral("com.kestrova.app/desktop"), BinaryMessenger::host())
{
    m_channel.setMethodCallHandler([this](const MethodCall &call, MethodReply reply) {
        calls.append(call);
        // The answer is fixed here even if it is held, so changing foreground afterwards does not
        // alter a kept reply.
        const MethodResult result = answer(call);
        if (m_holding.contains(call.method))
            m_held.push_back(HeldAnswer{call.method, std::move(reply), result});
        else
            reply.reply(result);
    });
}

FakeDesktopHost::~FakeDesktopHost()
{
    // The handler captures this, so it is removed before the object goes.
    m_channel.setMethodCallHandler({});
}

MethodResult FakeDesktopHost::answer(const MethodCall &call)
{
    const QString &method = call.method;
    // A scripted failure wins over the answers below and stays for later calls. Its message
    // contains a line break, so error text of more than one line goes through the codec.
    if (const auto failure = m_failures.constFind(method); failure != m_failures.cend())
        return MethodResult::error(*failure, QStringLiteral("host\nfailure"));
    if (method == u"getForeground")
        return MethodResult::success(foreground);
    if (method == u"getIdleSeconds")
        return MethodResult::success(idleSeconds);
    if (method == u"blockWindow" || method == u"showWindow" || method == u"launchApp")
        return MethodResult::success(true);
    if (method == u"restoreWindow")
        return MethodResult::success(restoreAnswer);
    if (method == u"listApps")
        return MethodResult::success(listApps);
    if (method == u"isPackaged")
        return MethodResult::success(packaged);
    // A packaged install starts through its package: the host neither reports nor writes an entry.
    if (method == u"getLaunchAtStartup")
        return MethodResult::success(!packaged && launchAtStartup);
    if (method == u"setLaunchAtStartup") {
        if (packaged)
            return MethodResult::success(false);
        // A missing or non-boolean argument counts as switching the entry off.
        launchAtStartup = call.arguments[u"enabled"].asBool().value_or(false);
        return MethodResult::success(true);
    }
    // Other methods succeed with no value, so the engine is not stopped by a call the fake does
    // not model.
    return MethodResult::success();
}

void FakeDesktopHost::fail(const QString &method, const QString &code)
{
    m_failures.insert(method, code);
}

void FakeDesktopHost::hold(const QString &method)
{
    // Releasing an answer does not end the hold; later calls of the method are kept as well.
    m_holding.insert(method);
}

bool FakeDesktopHost::release(const QString &method)
{
    const auto held = std::find_if(
        m_held.begin(), m_held.end(), [&method](const HeldAnswer &kept) { return kept.method == method; });
    if (held == m_held.end())
        return false;
    // The answer is copied and removed before it is sent, so m_held is already consistent if the
    // reply leads to another held call.
    const HeldAnswer kept = *held;
    m_held.erase(held);
    kept.reply.reply(kept.result);
    return true;
}

QList<MethodCall> FakeDesktopHost::callsOf(const QString &method) const
{
    QList<MethodCall> out;
    for (const MethodCall &call : calls) {
        if (call.method == method)
            out.append(call);
    }
    return out;
}

void FakeDesktopHost::sendForeground(const EncodableValue &window)
{
    // The wait covers the engine's answer; settle() then runs work it started without waiting for
    // it.
    awaitOrFail(m_channel.invokeMethod(QStringLiteral("onForeground"), window));
    settle();
}

EncodableValue windowOf(const QString &exe, qint64 hwnd, qint64 pid, const QString &path)
{
    // The numbers are wrapped as int64 explicitly, so small test values travel with the same type
    // as large handles.
    return EncodableMap{{QStringLiteral("exe"), exe}, {QStringLiteral("original"), QString()},
        {QStringLiteral("path"), path}, {QStringLiteral("pid"), EncodableValue::int64(pid)},
        {QStringLiteral("hwnd"), EncodableValue::int64(hwnd)}};
}

void settle()
{
    // Fifty rounds let a chain of steps finish in which each one posts the next. There is no pause
    // between rounds, so this does not wait for timers or other threads.
    for (int i = 0; i < 50; ++i)
        QCoreApplication::processEvents(QEventLoop::AllEvents);
}

void flushStore()
{
    // Waiting for a write of its own covers the earlier ones, provided that the store completes
    // writes in order.
    awaitOrFail(SettingsStore::instance().setString(QStringLiteral("blocking_tests_flush"), QStringLiteral("1")));
    settle();
}
