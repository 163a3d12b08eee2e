#pragma once
// Gives each confirmation of a receiver to whoever asked for it. The reply
// decoder raises a flag in the receiver's status record ('H' setting done,
// 'G' sync result, 'F' band scan started, 'J' band scan ended); Route takes
// every raised flag and hands it to the oldest open ticket for that kind and
// receiver. A confirmation nobody waits for is consumed and written to the
// trace sink: it is never shown later by a dialog that did not ask for it.
// A ticket is open while its holder keeps it and has not had its answer.
// UI thread only; the flags are read under the tables' lock.

#include <memory>
#include <vector>

enum class Confirmation { SettingDone, Sync, ScanStart, ScanEnd };

class ConfirmationRouter {
public:
    struct Ticket {
        Confirmation kind = Confirmation::SettingDone;
        int rxid = 0;
        bool arrived = false;
        int result = 0;  // the sync result digit
    };
    using TicketPtr = std::shared_ptr<Ticket>;

    // Routes what arrived so far (an earlier confirmation is not this one's),
    // then opens a ticket.
    TicketPtr Expect(Confirmation kind, int rxid);
    void Route();
    // Forgets every ticket (a new link, or a test).
    void Reset() { m_tickets.clear(); }

private:
    bool Deliver(Confirmation kind, int rxid, int result);

    std::vector<std::weak_ptr<Ticket>> m_tickets;
};
