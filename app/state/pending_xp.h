#pragma once

#include <memory>
#include <optional>
#include <QList>
#include <QtGlobal>

// The XP changes of requests whose answers have not come yet, and of those answered lately, so a
// wallet or account record read meanwhile keeps them, and counts each once. A game's log or a
// session's end is counted on the device at once; the wallet's own changes (a video reward, a bonus,
// a purchase) only once the back end has answered that they happened. Whether the back end had
// already taken such a change in when it answered a read cannot be told, so the read gives a range:
// its figure as it would be with the device's view of each change and without it; the device's own
// figure is held within it. A change stays in the range after its answer for the reads begun before
// that answer, which may or may not hold it, as long as one of them is open.
class PendingXp
{
public:
    using Ticket = quint64;
    struct Read
    {
        quint64 mark;
    };
    // A read is open while its handle lives.
    using ReadHandle = std::shared_ptr<const Read>;
    // The two figures a read gives: the XP ever earned, and the XP spent in the shop.
    struct Figures
    {
        int earned = 0;
        int spent = 0;
    };
    enum class Figure { earned, spent };

    // A request that moves the account's earned XP by delta is on its way, counted on the device.
    Ticket add(int delta);
    // Its answer came, or it failed for good; reads begun from now on show what it did. Once only.
    void answer(Ticket ticket);
    // A change already answered and counted on the device, such as a queued log replayed, that open
    // reads may lack.
    void addAnswered(int delta, Figure figure = Figure::earned);
    // A wallet change on its way that the device counts only once it is answered: about delta (0
    // when it cannot be told), which reads answered meanwhile may already hold.
    Ticket expect(int delta, Figure figure);
    // Its answer came: it moved the figure by delta, which the device counts from now on.
    void count(Ticket ticket, int delta);
    // It did not happen.
    void drop(Ticket ticket);
    // A read of the back end's figures begins.
    ReadHandle readStarted();
    // The local figures once the read gives the server's: each held within the range its pending
    // changes span, the earned one also with queuedXp (logs waiting to be sent again). Changes no
    // open read needs are forgotten.
    Figures settle(const ReadHandle &read, Figures server, Figures local, int queuedXp);
    // A device reset: nothing is pending for the next account.
    void clear() { m_changes.clear(); }

private:
    struct Change
    {
        Ticket ticket;
        int delta;
        Figure figure;
        bool counted; // the device's own figure holds it
        std::optional<quint64> answeredAt; // the mark of the first read begun after the answer
    };
    QList<Change> m_changes;
    QList<std::weak_ptr<const Read>> m_open;
    Ticket m_nextTicket = 0;
    quint64 m_reads = 0;
};
