#pragma once

#include "platform/desktop/system_proxy.h"

// The Windows setting through the host program, which applies it and keeps a copy to write
// back when it quits. Keys: "flags", "server", "bypass", "pac".
class WindowsProxy final : public SystemProxy
{
public:
    static inline const QString channelName = QStringLiteral("com.kestrova.app/desktop");

    QCoro::Task<std::optional<Json>> read() const override;
    std::optional<QString> pacOf(const Json &setting) const override;
    std::optional<QString> chainOf(const Json &setting) const override;
    QStringList bypassOf(const Json &setting) const override;
    QCoro::Task<bool> usePac(QString address, Json held) const override;
    QCoro::Task<bool> restore(Json setting) const override;
    Json withoutStellwick(const Json &setting) const override;
    bool restoredOnQuitByHost() const override;

private:
    QCoro::Task<bool> setProxy(Json setting, Json restoreOnExit) const;
};
