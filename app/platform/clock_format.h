#pragma once

#include <memory>
#include <QCoro/QCoroTask>
#include <QObject>
#include <QTimer>

class GnomeClockFormat;
class QTime;

// How clock times are shown: in 24-hour form when the system asks for it, else as the default
// locale writes them. Views that show a clock time follow `changed`.
class ClockFormat final : public QObject
{
    Q_OBJECT
    Q_DISABLE_COPY_MOVE(ClockFormat)

public:
    static ClockFormat &instance();

    bool uses24Hour() const { return m_uses24Hour; }
    // Emits changed only when the form changes.
    void setUses24Hour(bool uses24Hour);

    // Hour and minute: "00:25" in 24-hour form, else the default locale's short time ("12:25 AM").
    static QString text(const QTime &time);
    // A locale's time format is a 24-hour one when it has no AM/PM marker.
    static bool is24Hour(const QString &timeFormat);

    // Starts following the system's preference on a later turn of the event loop, so the window
    // is not kept waiting for it.
    void followSystem();
    // Reads the system's preference now: on GNOME its clock setting, then watched for changes;
    // elsewhere, or when the setting cannot be read, the system locale's time format.
    QCoro::Task<void> readSystem();

    // Back to the 12-hour form, nothing followed.
    static void resetForTests();

    Q_SIGNAL void changed();

private:
    ClockFormat();
    ~ClockFormat() override;
    QCoro::Task<void> readSystemLogged();
    void useSystemLocale();
    void stopFollowing();

    bool m_uses24Hour = false;
    // Moves on whenever following stops, so a reading still under way is dropped.
    int m_generation = 0;
    QTimer m_start;
    std::unique_ptr<GnomeClockFormat> m_gnome;
};
