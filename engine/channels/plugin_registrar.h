#pragma once

#include "plugin.h"

#include <memory>
#include <vector>

class BinaryMessenger;

// Where the host registers its plug-ins at start: each opens its channels on the registrar's
// messenger side and is kept until the registrar goes, newest first.
class PluginRegistrar final
{
public:
    explicit PluginRegistrar(BinaryMessenger &messenger);
    ~PluginRegistrar();
    PluginRegistrar(const PluginRegistrar &) = delete;
    PluginRegistrar &operator=(const PluginRegistrar &) = delete;

    BinaryMessenger &messenger() const { return *m_messenger; }
    void addPlugin(std::unique_ptr<Plugin> plugin);

private:
    BinaryMessenger *m_messenger;
    std::vector<std::unique_ptr<Plugin>> m_plugins;
};
