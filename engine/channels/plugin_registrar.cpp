/*
 * Owns the host's plug-ins and destroys them from the back, because a vector's own destructor
 * promises no order.
 */
#include "plugin_registrar.h"

PluginRegistrar::PluginRegistrar(BinaryMessenger &messenger)
    : m_messenger(&messenger)
{ }

PluginRegistrar::~PluginRegistrar()
{
    while (!m_plugins.empty())
        m_plugins.pop_back();
}

void PluginRegistrar::addPlugin(std::unique_ptr<Plugin> plugin)
{
    m_plugins.push_back(std::move(plugin));
}
