#pragma once

#include "json.h"

#include <memory>
#include <optional>
#include <QCoro/QCoroTask>
#include <QString>
#include <QStringList>

// Reads and writes the operating system's proxy setting. A setting is a JSON object whose keys
// depend on the platform; implementations are stateless.
class SystemProxy
{
public:
    virtual ~SystemProxy() = default;

    // None in the phone form and where the setting cannot be changed to any effect. Runs no
    // process: it is made on the start-up path.
    static std::unique_ptr<SystemProxy> forPlatform();

    // Whether the setting can be changed here after all, asked once before the first use; a tool
    // that must be asked is asked off the start-up path.
    virtual QCoro::Task<bool> isUsable() const;

    virtual QCoro::Task<std::optional<Json>> read() const = 0;
    // The auto-config address the setting uses, if any.
    virtual std::optional<QString> pacOf(const Json &setting) const = 0;
    // The user's own proxy to chain unblocked traffic to.
    virtual std::optional<QString> chainOf(const Json &setting) const;
    virtual QStringList bypassOf(const Json &setting) const;
    bool usesOtherPac(const Json &setting) const;
    // A setting the blocker must not take over.
    virtual bool refusesTakeOver(const Json &setting) const;
    virtual QCoro::Task<bool> usePac(QString address, Json held) const = 0;
    virtual QCoro::Task<bool> restore(Json setting) const = 0;
    // The setting without any auto-config address, for when no saved copy exists.
    virtual Json withoutStellwick(const Json &setting) const = 0;
    // Something outside the application writes the user's setting back when the program quits.
    virtual bool restoredOnQuitByHost() const;
};
