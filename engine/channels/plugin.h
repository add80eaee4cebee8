#pragma once

// A host-side service that answers a channel; the registrar keeps it for the life of the host.
class Plugin
{
public:
    virtual ~Plugin() = default;

protected:
    Plugin() = default;
    Plugin(const Plugin &) = delete;
    Plugin &operator=(const Plugin &) = delete;
};
