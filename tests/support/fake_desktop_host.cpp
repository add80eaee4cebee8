#include "fake_desktop_host.h"

#include "await.h"
#include "channels/binary_messenger.h"
#include "storage/settings_store.h"

#include <QCoreApplication>

FakeDesktopHost::FakeDesktopHost()
    : m_channel(QStringLiteral("com.kestrova.app/desktop"), BinaryMessenger::host())
{
    m_channel.setMethodCallHandler([this](const MethodCall &call, MethodReply reply) {
        calls.append(call);
        if (call.method == failing)
            reply.error(QStringLiteral("failed"), QStringLiteral("host\nfailure"));
        else if (call.method == u"getForeground")
            reply.success(foreground);
        else if (call.method == u"getIdleSeconds")
            reply.success(idleSeconds);
        else if (call.method == u"blockWindow" || call.method == u"showWindow" || call.method == u"launchApp")
            reply.success(true);
        else if (call.method == u"restoreWindow")
            reply.success(restoreAnswer);
        else if (call.method == u"listApps")
            reply.success(listApps);
        else
            reply.success();
    });
}

FakeDesktopHost::~FakeDesktopHost()
{
    m_channel.setMethodCallHandler({});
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
    awaitOrFail(m_channel.invokeMethod(QStringLiteral("onForeground"), window));
    settle();
}

EncodableValue windowOf(const QString &exe, qint64 hwnd, qint64 pid, const QString &path)
{
    return EncodableMap{{QStringLiteral("exe"), exe}, {QStringLiteral("original"), QString()},
        {QStringLiteral("path"), path}, {QStringLiteral("pid"), EncodableValue::int64(pid)},
        {QStringLiteral("hwnd"), EncodableValue::int64(hwnd)}};
}

void settle()
{
    for (int i = 0; i < 50; ++i)
        QCoreApplication::processEvents(QEventLoop::AllEvents);
}

void flushStore()
{
    awaitOrFail(SettingsStore::instance().setString(QStringLiteral("blocking_tests_flush"), QStringLiteral("1")));
    settle();
}
