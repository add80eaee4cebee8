#pragma once

#include <memory>
#include <optional>
#include <QList>
#include <QtGlobal>

// The XP changes the device has counted for requests whose answers have not come yet (a game's log,
// a session's end), and the wallet's own changes (a video reward, a bonus, a purchase), so a wallet
// or account record read meanwhile keeps them, and counts each once. Whether the back end had
// already taken such a change in when it answered the read cannot be told, so the read gives a
// range: its figure without any of them to its figure with all of them; the device's own figure is
// held within it. A change stays in the range after its answer for the reads begun before that
// answer, which may or may not hold it, as long as one of them is open.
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

    // A request that moves the account's earned XP by delta is on its way.
    Ticket add(int delta);
    // Its answer came, or it failed for good; reads begun from now on show what it did. Once only.
    void answer(Ticket ticket);
    // A change already answered, such as a queued log replayed or a reward granted, that open reads
    // may lack.
    void addAnswered(int delta, Figure figure = Figure::earned);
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
        std::optional<quint64> answeredAt; // the mark of the first read begun after the answer
    };
    QList<Change> m_changes;
    QList<std::weak_ptr<const Read>> m_open;
    Ticket m_nextTicket = 0;
    quint64 m_reads = 0;
};
