/*
 * Runs the desktop blocking engine against a recording host, with the platform form chosen by the
 * derived fixture. A test sends calls through call(), changes the host's answers and reads the
 * recorded calls and events. Both helpers settle the event loop before they return, so follow-up
 * work is visible to the next check.
 */
#pragma once

#include "await.h"
#include "fake_desktop_host.h"
#include "platform/desktop/desktop_blocking_channel.h"
#include "platform/platform_caps.h"
#include "test_environment.h"

#include <memory>

// The desktop blocking engine of one desktop system over a recording fake host.
class EngineFixture : public TestEnvironment
{
protected:
    explicit EngineFixture(DesktopOs os)
        : m_os(os)
    { }
    void SetUp() override
    {
        // The form is forced before the engine is reset, so a new engine starts on the chosen
        // system.
        TestEnvironment::SetUp();
        PlatformCaps::forceFormForTests(m_os);
        DesktopBlockingChannel::resetForTests();
        host = std::make_unique<FakeDesktopHost>();
    }
    void TearDown() override
    {
        // Queued work and settings writes finish while engine and host exist; the host goes after
        // the engine that calls it.
        settle();
        flushStore();
        DesktopBlockingChannel::resetForTests();
        host.reset();
        TestEnvironment::TearDown();
    }

    static DesktopBlockingChannel &engine() { return DesktopBlockingChannel::instance(); }
    // From now on the engine's events land in `events`.
    void recordEvents()
    {
        engine().setMethodCallHandler([this](const MethodCall &event) { events.append(event); });
        settle();
    }
    EncodableValue call(const QString &method, const EncodableValue &arguments = {})
    {
        const MethodResult result = awaitOrFail(engine().invokeMethod(method, arguments));
        // A failed call marks the test as failed but does not stop it, and the caller still gets
        // the result's value.
        EXPECT_TRUE(result.isSuccess()) << method.toStdString();
        settle();
        return result.value();
    }

    std::unique_ptr<FakeDesktopHost> host;
    QList<MethodCall> events;

private:
    DesktopOs m_os;
};
