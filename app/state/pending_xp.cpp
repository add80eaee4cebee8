/*
 * Keeps a list of XP changes and uses it to decide how far the device's figures may differ from
 * the server's. Reads are numbered in the order they start, and an answered change takes the
 * number of the next read. settle() compares the two: a read with a lower number may lack the
 * change, one with the same or a higher number shows it. So readStarted() has to be called before
 * the request for the figures goes out.
 */
#include "state/pending_xp.h"

#include "models/saturating.h"

#include <algorithm>
#include <limits>

namespace {

// The range a figure read as serverFigure spans with the changes the read may lack.
struct HeldRange
{
    int low;
    int high;

    void widen(int delta)
    {
        if (delta < 0)
            low = saturating::add(low, delta);
        else
            high = saturating::add(high, delta);
    }
    // widen() moves low only down and high only up, so low never exceeds high, as std::clamp
    // requires.
    int hold(int local) const { return std::clamp(local, low, high); }
};

} // namespace

PendingXp::Ticket PendingXp::add(int delta)
{
    m_changes.append({m_nextTicket, delta, Figure::earned, true, std::nullopt});
    return m_nextTicket++;
}

void PendingXp::answer(Ticket ticket)
{
    for (Change &change : m_changes) {
        if (change.ticket == ticket && !change.answeredAt)
            change.answeredAt = m_reads;
    }
}

void PendingXp::addAnswered(int delta, Figure figure)
{
    m_changes.append({m_nextTicket++, delta, figure, true, m_reads});
}

PendingXp::Ticket PendingXp::expect(int delta, Figure figure)
{
    m_changes.append({m_nextTicket, delta, figure, false, std::nullopt});
    return m_nextTicket++;
}

void PendingXp::count(Ticket ticket, int delta)
{
    for (Change &change : m_changes) {
        if (change.ticket == ticket && !change.counted) {
            change.delta = delta;
            change.counted = true;
            change.answeredAt = m_reads;
        }
    }
}

void PendingXp::drop(Ticket ticket)
{
    m_changes.removeIf([ticket](const Change &change) { return change.ticket == ticket && !change.counted; });
}

PendingXp::ReadHandle PendingXp::readStarted()
{
    auto read = std::make_shared<const Read>(Read{m_reads++});
    m_open.append(read);
    return read;
}

PendingXp::Figures PendingXp::settle(const ReadHandle &read, Figures server, Figures local, int queuedXp)
{
    HeldRange earned{server.earned, saturating::add(server.earned, std::max(0, queuedXp))};
    HeldRange spent{server.spent, server.spent};
    // Take a game worth 30, counted here, with a local figure of 130: a server figure of 100 gives
    // the range 100 to 130, and one of 130 gives 130 to 160, so 130 stands either way.
    for (const Change &change : std::as_const(m_changes)) {
        if (change.answeredAt && *change.answeredAt <= read->mark)
            continue;
        // Counted, the device's figure may run ahead of the read by it; not yet, behind it.
        const int delta = change.counted ? change.delta : saturating::sub(0, change.delta);
        (change.figure == Figure::earned ? earned : spent).widen(delta);
    }
    // An answered change is kept while a read begun before its answer is still open.
    m_open.removeIf([&read](const std::weak_ptr<const Read> &open) {
        const ReadHandle other = open.lock();
        return !other || other == read;
    });
    // With no other read open this stays at the maximum and the answered changes all go;
    // unanswered ones stay in any case.
    quint64 oldestOpen = std::numeric_limits<quint64>::max();
    for (const std::weak_ptr<const Read> &open : std::as_const(m_open))
        oldestOpen = std::min(oldestOpen, open.lock()->mark);
    m_changes.removeIf(
        [oldestOpen](const Change &change) { return change.answeredAt && *change.answeredAt <= oldestOpen; });
    return {earned.hold(local.earned), spent.hold(local.spent)};
}
