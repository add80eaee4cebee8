#include "state/pending_xp.h"

#include "models/saturating.h"

#include <algorithm>
#include <limits>

PendingXp::Ticket PendingXp::add(int delta)
{
    m_changes.append({m_nextTicket, delta, std::nullopt});
    return m_nextTicket++;
}

void PendingXp::answer(Ticket ticket)
{
    for (Change &change : m_changes) {
        if (change.ticket == ticket && !change.answeredAt)
            change.answeredAt = m_reads;
    }
}

void PendingXp::addAnswered(int delta)
{
    m_changes.append({m_nextTicket++, delta, m_reads});
}

PendingXp::ReadHandle PendingXp::readStarted()
{
    auto read = std::make_shared<const Read>(Read{m_reads++});
    m_open.append(read);
    return read;
}

int PendingXp::settle(const ReadHandle &read, int serverTotal, int localTotal, int queuedXp)
{
    int low = serverTotal;
    int high = saturating::add(serverTotal, std::max(0, queuedXp));
    for (const Change &change : std::as_const(m_changes)) {
        if (change.answeredAt && *change.answeredAt <= read->mark)
            continue;
        if (change.delta < 0)
            low = saturating::add(low, change.delta);
        else
            high = saturating::add(high, change.delta);
    }
    // An answered change is kept while a read begun before its answer is still open.
    m_open.removeIf([&read](const std::weak_ptr<const Read> &open) {
        const ReadHandle other = open.lock();
        return !other || other == read;
    });
    quint64 oldestOpen = std::numeric_limits<quint64>::max();
    for (const std::weak_ptr<const Read> &open : std::as_const(m_open))
        oldestOpen = std::min(oldestOpen, open.lock()->mark);
    m_changes.removeIf(
        [oldestOpen](const Change &change) { return change.answeredAt && *change.answeredAt <= oldestOpen; });
    return std::clamp(localTotal, low, high);
}
