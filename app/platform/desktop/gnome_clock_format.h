#pragma once

#include <functional>
#include <memory>
#include <optional>
#include <QCoro/QCoroTask>
#include <QString>

class QProcess;

// The GNOME desktop's clock setting, '24h' or '12h', through the gsettings tool, run with an
// argument list and never a shell.
class GnomeClockFormat final
{
public:
    static inline const QString schema = QStringLiteral("org.gnome.desktop.interface");
    static inline const QString key = QStringLiteral("clock-format");

    // Only a GNOME session follows the setting (XDG_CURRENT_DESKTOP names it among its parts);
    // other desktops keep the key at its default, whatever their own clock shows.
    static bool applies(const QString &currentDesktop);
    // True for '24h', false for '12h', as gsettings prints them; none for anything else.
    static std::optional<bool> parse(const QString &value);

    // None when the tool or the schema is missing, or the value is not one of the two.
    static QCoro::Task<std::optional<bool>> read();

    // Watches the setting through a `gsettings monitor` child and reports each change; the
    // child ends with this object, and with the program should it end first.
    explicit GnomeClockFormat(std::function<void(bool uses24Hour)> onChange);
    ~GnomeClockFormat();
    GnomeClockFormat(const GnomeClockFormat &) = delete;
    GnomeClockFormat &operator=(const GnomeClockFormat &) = delete;

private:
    void readLines();

    std::function<void(bool)> m_onChange;
    std::unique_ptr<QProcess> m_monitor;
};
