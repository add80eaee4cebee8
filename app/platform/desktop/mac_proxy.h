#pragma once

#include "platform/desktop/system_proxy.h"

// The macOS setting through the networksetup tool, run with an argument list and never a shell.
// Keys: "services" (one {"name", "url", "enabled"} per enabled network service, in order) and
// "manual" (some service has its secure web proxy on).
class MacProxy final : public SystemProxy
{
public:
    static inline const QString defaultTool = QStringLiteral("/usr/sbin/networksetup");

    explicit MacProxy(QString tool = defaultTool);

    // The rest of the first line of output that starts with "<name>:", trimmed.
    static std::optional<QString> field(const QString &output, const QString &name);

    QCoro::Task<std::optional<Json>> read() const override;
    std::optional<QString> pacOf(const Json &setting) const override;
    bool refusesTakeOver(const Json &setting) const override;
    QCoro::Task<bool> usePac(QString address, Json held) const override;
    QCoro::Task<bool> restore(Json setting) const override;
    Json withoutStellwick(const Json &setting) const override;

private:
    QCoro::Task<QStringList> services() const;
    // True when the command ran and exited with 0.
    QCoro::Task<bool> succeeds(QStringList arguments) const;
    static QStringList serviceNames(const Json &setting);

    QString m_tool;
};
