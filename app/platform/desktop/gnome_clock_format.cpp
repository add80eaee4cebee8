/*
 * Reads and follows the GNOME clock format by running the gsettings tool. A one-off read awaits
 * `gsettings get`, while an object of the class keeps a `gsettings monitor` child whose output is
 * handled as it arrives. Both routes end in the same parser, so a value other than 24h or 12h
 * gives no result and reaches no callback.
 */
#include "platform/desktop/gnome_clock_format.h"

#include "platform/desktop/gnome_proxy.h"
#include "platform/desktop/system_tool.h"

#include <csignal>
#include <QProcess>
#include <sys/prctl.h>

namespace {

const QString settingsTool = QStringLiteral("gsettings");

} // namespace

bool GnomeClockFormat::applies(const QString &currentDesktop)
{
    // The variable is a colon-separated list: "ubuntu:GNOME" matches on its second part, and an
    // empty string has no parts and gives false.
    for (const QString &name : currentDesktop.split(u':', Qt::SkipEmptyParts)) {
        if (name.trimmed().compare(u"GNOME", Qt::CaseInsensitive) == 0)
            return true;
    }
    return false;
}

std::optional<bool> GnomeClockFormat::parse(const QString &value)
{
    const QString plain = GnomeProxy::unquoted(value);
    if (plain == u"24h")
        return true;
    if (plain == u"12h")
        return false;
    return std::nullopt;
}

QCoro::Task<std::optional<bool>> GnomeClockFormat::read()
{
    auto run = system_tool::run(settingsTool, {QStringLiteral("get"), schema, key});
    const std::optional<system_tool::Result> result = co_await std::move(run);
    if (!result || result->exitCode != 0)
        co_return std::nullopt;
    co_return parse(result->output);
}

GnomeClockFormat::GnomeClockFormat(std::function<void(bool)> onChange)
    : m_onChange(std::move(onChange))
    , m_monitor(std::make_unique<QProcess>())
{
    m_monitor->setProcessChannelMode(QProcess::SeparateChannels);
    // Nothing here reads the error channel, so its text is discarded instead of piling up in the
    // QProcess buffer.
    m_monitor->setStandardErrorFile(QProcess::nullDevice());
    // A program that crashes cannot stop its child: the kernel does, when this thread ends.
    m_monitor->setChildProcessModifier([] { ::prctl(PR_SET_PDEATHSIG, SIGTERM); });
    QObject::connect(m_monitor.get(), &QProcess::readyReadStandardOutput, m_monitor.get(), [this] { readLines(); });
    m_monitor->start(settingsTool, {QStringLiteral("monitor"), schema, key}, QIODevice::ReadOnly);
}

GnomeClockFormat::~GnomeClockFormat()
{
    if (m_monitor->state() == QProcess::NotRunning)
        return;
    m_monitor->kill();
    m_monitor->waitForFinished(1000);
}

void GnomeClockFormat::readLines()
{
    // Each change is one line: "clock-format: '24h'".
    const QString prefix = key + QStringLiteral(": ");
    // One signal may bring several lines or only part of one; an unfinished line stays buffered
    // until its newline arrives.
    while (m_monitor->canReadLine()) {
        const QString line = QString::fromUtf8(m_monitor->readLine());
        if (!line.startsWith(prefix))
            continue;
        // For "clock-format: '24h'" the remainder is "'24h'" plus the newline, which parse trims
        // and unquotes before comparing.
        if (const std::optional<bool> uses24Hour = parse(line.mid(prefix.size())))
            m_onChange(*uses24Hour);
    }
}
