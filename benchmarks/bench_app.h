#pragma once

// How every view benchmark starts: an offscreen application in a chosen form, its data in a
// folder of its own that goes with it, and a log that prints nothing between the figures.
#include "app_paths.h"
#include "debug_log.h"
#include "memory_policy.h"
#include "platform/platform_caps.h"

#include <optional>
#include <QApplication>
#include <QTemporaryDir>

class BenchApp
{
public:
    // None is the phone form, a system the desktop form on it.
    BenchApp(int &argc, char **argv, std::optional<DesktopOs> form)
        : m_offscreen(offscreenUnlessSet())
        , m_app(argc, argv)
    {
        MemoryPolicy::keepFreedMemory();
        AppPaths::setTestRoot(m_root.path());
        PlatformCaps::forceFormForTests(form);
        DebugLog::setSink([](const QString &) {});
    }

private:
    // Before the application exists, which reads it; a screen given from outside stays.
    static bool offscreenUnlessSet()
    {
        if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
            qputenv("QT_QPA_PLATFORM", "offscreen");
        return true;
    }

    bool m_offscreen;
    QApplication m_app;
    QTemporaryDir m_root;
};
