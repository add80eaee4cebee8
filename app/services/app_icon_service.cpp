/*
 * Gathers icon requests into batches and remembers the answers in one shared service. A new name
 * joins the pending list and the first one starts a timer; when it fires, flush sends the list to
 * the icon source slice by slice. Each answered name leaves the list for either the icons or the
 * misses, and listeners are told after its slice. While no source is set, a flush leaves the names
 * pending.
 */
#include "services/app_icon_service.h"

#include "platform/platform_caps.h"

#include <memory>
#include <QPointer>

namespace {

std::unique_ptr<AppIconService> &iconServiceHolder()
{
    static std::unique_ptr<AppIconService> service;
    return service;
}

} // namespace

AppIconService &AppIconService::instance()
{
    if (!iconServiceHolder())
        iconServiceHolder().reset(new AppIconService());
    return *iconServiceHolder();
}

void AppIconService::resetForTests()
{
    iconServiceHolder().reset(new AppIconService());
}

AppIconService::AppIconService() = default;

void AppIconService::setIconSource(IconSource source)
{
    m_source = std::move(source);
}

void AppIconService::request(const QString &program)
{
    // A name already answered, with or without an icon, or still waiting is dropped here, which
    // keeps the pending list free of repeats.
    if (PlatformCaps::underTest() || program.isEmpty() || isResolved(program) || m_pending.contains(program))
        return;
    m_pending.append(program);
    if (m_flushTimer)
        return;
    m_flushTimer = new QTimer(this);
    m_flushTimer->setSingleShot(true);
    connect(m_flushTimer, &QTimer::timeout, this, [this] { flush(); });
    m_flushTimer->start(gatherMs);
}

void AppIconService::prefetch(const QStringList &programs)
{
    for (const QString &program : programs)
        request(program);
}

bool AppIconService::isResolved(const QString &program) const
{
    return m_icons.contains(program) || m_misses.contains(program);
}

std::optional<QByteArray> AppIconService::iconFor(const QString &program) const
{
    const auto found = m_icons.constFind(program);
    if (found == m_icons.constEnd())
        return std::nullopt;
    return *found;
}

QCoro::Task<void> AppIconService::flush()
{
    // A request from now on arms a new timer, even while this flush waits for its answers.
    m_flushTimer->deleteLater();
    m_flushTimer = nullptr;
    const QStringList programs = m_pending;
    if (programs.isEmpty() || !m_source)
        co_return;
    // resetForTests can destroy the service while an answer is awaited, so members are touched
    // after the wait only if this pointer still holds.
    QPointer<AppIconService> self(this);
    // 95 names go out as slices of 40, 40 and 15.
    for (qsizetype start = 0; start < programs.size(); start += sliceSize) {
        const QStringList slice = programs.mid(start, sliceSize);
        auto asking = m_source(slice);
        const QMap<QString, QByteArray> icons = co_await std::move(asking);
        if (!self)
            co_return;
        for (const QString &program : slice) {
            const auto icon = icons.constFind(program);
            if (icon != icons.constEnd())
                m_icons.insert(program, *icon);
            else
                m_misses.insert(program);
            m_pending.removeOne(program);
        }
        notifyListeners();
    }
}
