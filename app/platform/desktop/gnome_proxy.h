#pragma once

#include "platform/desktop/system_proxy.h"

// The GNOME setting through the gsettings tool, run with an argument list and never a shell.
// Keys: "mode" ("none", "manual", "auto") and "url".
class GnomeProxy final : public SystemProxy
{
public:
    static inline const QString schema = QStringLiteral("org.gnome.system.proxy");

    // Only these desktops follow the GNOME setting; elsewhere writing it would block nothing.
    // Read from XDG_CURRENT_DESKTOP.
    static bool followsGnomeSetting(const QString &currentDesktop);

    // GVariant text of a string, and back.
    static QString quoted(const QString &text);
    static QString unquoted(const QString &text);

    // The tool must know the schema.
    QCoro::Task<bool> isUsable() const override;
    QCoro::Task<std::optional<Json>> read() const override;
    std::optional<QString> pacOf(const Json &setting) const override;
    bool refusesTakeOver(const Json &setting) const override;
    QCoro::Task<bool> usePac(QString address, Json held) const override;
    QCoro::Task<bool> restore(Json setting) const override;
    Json withoutStellwick(const Json &setting) const override;

private:
    QCoro::Task<std::optional<QString>> readKey(QString key) const;
    QCoro::Task<bool> writeKey(QString key, QString value) const;
};
