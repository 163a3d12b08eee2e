#pragma once
// Gives each confirmation of a receiver to whoever asked for it. The reply
// decoder raises it ('H' setting done, 'G' sync result, 'F' band scan
// started, 'J' band scan ended, 'P' an RXID move handled, under the old
// RXID) from the receive thread with
// RaiseConfirmation, which stamps it with the number of frames that had left
// the wire by then. A ticket claims nothing until it is armed with the wire
// number of the frame it answers; from then on Route hands it the first
// confirmation of its kind and receiver raised after that frame left. So an
// answer to an earlier frame, raised before, is never taken for this one's.
// When several open tickets of one kind and receiver could take it, the
// newest (the one armed by the latest frame) does: the unit answers the frame
// it got last, and a retry after a lost answer is answered. The older ones
// are superseded: their answer will not come any more.
// A confirmation nobody waits for is consumed and written to the trace sink
// (a move report only as its frame): it is never shown later by a dialog
// that did not ask for it.
// A ticket is open while its holder keeps it and has not had its answer.
// A setting done, sync result or band scan end, whoever awaits it, is also
// the unit's answer to the link as a whole: the router notes when the
// latest was raised, so that the link can resume the reports
// (LinkExchanges.h).
// UI thread only, except RaiseConfirmation.

#include <cstdint>
#include <memory>
#include <optional>
#include <vector>

enum class Confirmation { SettingDone, Sync, ScanStart, ScanEnd, RxidMove };

// Any thread: the unit confirmed; result is the sync result digit.
void RaiseConfirmation(Confirmation kind, int rxid, int result = 0);

class ConfirmationRouter {
public:
    struct Ticket {
        Confirmation kind = Confirmation::SettingDone;
        int rxid = 0;
        std::optional<std::uint64_t> afterFrame;  // the awaited frame's wire number, once handed over
        bool arrived = false;
        // A newer ticket of its kind and receiver took the answer this one waited for.
        bool superseded = false;
        int result = 0;  // the sync result digit

        // Nothing more will come for it.
        bool Settled() const { return arrived || superseded; }
    };
    using TicketPtr = std::shared_ptr<Ticket>;

    // Routes what arrived so far, then opens a ticket that waits to be armed.
    TicketPtr Expect(Confirmation kind, int rxid);
    // The frame with this wire number is the one the ticket answers.
    static void Arm(Ticket& ticket, std::uint64_t wireNumber) { ticket.afterFrame = wireNumber; }
    void Route();
    // The frames that had left the wire when the latest setting done, sync
    // result or band scan end was raised; none since the last Reset.
    std::optional<std::uint64_t> LatestAnswerAfter() const { return m_latestAnswerAfter; }
    // Forgets every ticket and every confirmation not yet routed (a new
    // link, or a test).
    void Reset();

private:
    bool Deliver(Confirmation kind, int rxid, int result, std::uint64_t framesLeft);

    std::vector<std::weak_ptr<Ticket>> m_tickets;
    std::optional<std::uint64_t> m_latestAnswerAfter;
};
