/*
 * Keeps one process-wide choice between 24-hour and locale clock text, and follows the desktop's
 * preference for it. followSystem arms a zero-length timer whose timeout runs readSystem, which
 * either takes the system locale's format or starts a GNOME watcher and awaits the current
 * setting. Both routes end in setUses24Hour, which signals a change. stopFollowing raises the
 * generation counter, so a reading suspended across it drops its result.
 */
#include "platform/clock_format.h"

#include "app_lifecycle.h"
#include "debug_log.h"
#include "platform/desktop/gnome_clock_format.h"

#include <QLocale>
#include <QRegularExpression>
#include <QTime>

ClockFormat &ClockFormat::instance()
{
    static ClockFormat format;
    return format;
}

ClockFormat::ClockFormat()
{
    m_start.setSingleShot(true);
    m_start.setInterval(0);
    connect(&m_start, &QTimer::timeout, this, [this] { readSystemLogged(); });
    connect(&AppLifecycle::instance(), &AppLifecycle::aboutToQuit, this, &ClockFormat::stopFollowing);
}

ClockFormat::~ClockFormat() = default;

void ClockFormat::setUses24Hour(bool uses24Hour)
{
    if (uses24Hour == m_uses24Hour)
        return;
    m_uses24Hour = uses24Hour;
    Q_EMIT changed();
}

QString ClockFormat::text(const QTime &time)
{
    const QLocale locale;
    return instance().uses24Hour() ? locale.toString(time, QStringLiteral("HH:mm"))
                                   : locale.toString(time, QLocale::ShortFormat);
}

bool ClockFormat::is24Hour(const QString &timeFormat)
{
    // Quoted parts are literal text, not fields.
    static const QRegularExpression quoted(QStringLiteral("'[^']*'"));
    QString fields = timeFormat;
    fields.remove(quoted);
    // "h:mm AP" has an unquoted a, so it is a 12-hour format; in "HH 'na' mm" the only a went with
    // the quoted part, so it is a 24-hour one.
    return !fields.contains(u'a', Qt::CaseInsensitive);
}

void ClockFormat::followSystem()
{
    m_start.start();
}

QCoro::Task<void> ClockFormat::readSystem()
{
    stopFollowing();
    if (!GnomeClockFormat::applies(qEnvironmentVariable("XDG_CURRENT_DESKTOP"))) {
        useSystemLocale();
        co_return;
    }
    // Taken after stopFollowing has raised it, so the check after the await fails only if
    // following was stopped or restarted meanwhile.
    const int generation = m_generation;
    // Watching starts before the reading, so a change between the two is not missed.
    m_gnome = std::make_unique<GnomeClockFormat>([this](bool uses24Hour) { setUses24Hour(uses24Hour); });
    auto reading = GnomeClockFormat::read();
    const std::optional<bool> setting = co_await std::move(reading);
    if (generation != m_generation)
        co_return;
    if (setting) {
        setUses24Hour(*setting);
        co_return;
    }
    // The watcher goes before the locale decides, so it cannot override that choice later.
    stopFollowing();
    useSystemLocale();
}

QCoro::Task<void> ClockFormat::readSystemLogged()
{
    // The timer's handler discards this task, so an exception has no awaiting caller and is logged
    // here.
    try {
        auto reading = readSystem();
        co_await std::move(reading);
    } catch (const std::exception &error) {
        debugLog(QStringLiteral("[ClockFormat] ") + QString::fromUtf8(error.what()));
    }
}

void ClockFormat::useSystemLocale()
{
    setUses24Hour(is24Hour(QLocale::system().timeFormat(QLocale::ShortFormat)));
}

void ClockFormat::stopFollowing()
{
    ++m_generation;
    m_start.stop();
    m_gnome.reset();
}

void ClockFormat::resetForTests()
{
    instance().stopFollowing();
    instance().m_uses24Hour = false;
}
