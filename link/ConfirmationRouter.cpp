#include "link/ConfirmationRouter.h"

#include "link/DeviceCommands.h"
#include "platform/ITraceSink.h"

#include <algorithm>
#include <mutex>
#include <string>

namespace {

char Letter(Confirmation kind) {
    switch (kind) {
        case Confirmation::SettingDone: return 'H';
        case Confirmation::Sync: return 'G';
        case Confirmation::ScanStart: return 'F';
        case Confirmation::ScanEnd: return 'J';
        case Confirmation::RxidMove: return 'P';
    }
    return '?';
}

struct Raised {
    Confirmation kind;
    int rxid;
    int result;
    std::uint64_t framesLeft;  // frames on the wire before it was raised
};

// Confirmations raised on the receive thread, in the order they came.
struct Inbox {
    std::mutex mutex;
    std::vector<Raised> raised;
};

Inbox& TheInbox() {
    static Inbox inbox;
    return inbox;
}

std::vector<Raised> TakeRaised() {
    Inbox& inbox = TheInbox();
    std::lock_guard lock(inbox.mutex);
    std::vector<Raised> taken;
    taken.swap(inbox.raised);
    return taken;
}

// The answers after which the unit takes the report lists again: a move
// report or a band scan's start is not one.
bool ResumesReports(Confirmation kind) {
    return kind == Confirmation::SettingDone || kind == Confirmation::Sync || kind == Confirmation::ScanEnd;
}

}  // namespace

void RaiseConfirmation(Confirmation kind, int rxid, int result) {
    const std::uint64_t framesLeft = TheCommandService().FramesLeft();
    Inbox& inbox = TheInbox();
    std::lock_guard lock(inbox.mutex);
    inbox.raised.push_back({kind, rxid, result, framesLeft});
}

ConfirmationRouter::TicketPtr ConfirmationRouter::Expect(Confirmation kind, int rxid) {
    Route();
    auto ticket = std::make_shared<Ticket>();
    ticket->kind = kind;
    ticket->rxid = rxid;
    m_tickets.push_back(ticket);
    return ticket;
}

void ConfirmationRouter::Route() {
    for (const Raised& raised : TakeRaised()) {
        // Any setting done, sync result or scan end is the unit answering,
        // also one nobody awaits: the reports may resume.
        if (ResumesReports(raised.kind)) {
            m_latestAnswerAfter = std::max(m_latestAnswerAfter.value_or(0), raised.framesLeft);
        }
        if (Deliver(raised.kind, raised.rxid, raised.result, raised.framesLeft)) continue;
        // A move nobody asked for is the unit's own; its frame is traced already.
        if (raised.kind == Confirmation::RxidMove) continue;
        AddTraceRow(std::string("Unclaimed confirmation '") + Letter(raised.kind) + "' from receiver " +
                    std::to_string(raised.rxid));
    }
    std::erase_if(m_tickets, [](const std::weak_ptr<Ticket>& held) {
        const TicketPtr ticket = held.lock();
        return !ticket || ticket->Settled();
    });
}

void ConfirmationRouter::Reset() {
    m_tickets.clear();
    m_latestAnswerAfter.reset();
    TakeRaised();
}

bool ConfirmationRouter::Deliver(Confirmation kind, int rxid, int result, std::uint64_t framesLeft) {
    std::vector<TicketPtr> waiting;
    for (const std::weak_ptr<Ticket>& held : m_tickets) {
        const TicketPtr ticket = held.lock();
        if (!ticket || ticket->Settled() || ticket->kind != kind || ticket->rxid != rxid) continue;
        // Raised before the awaited frame left: the answer to something else.
        if (!ticket->afterFrame || framesLeft < *ticket->afterFrame) continue;
        waiting.push_back(ticket);
    }
    if (waiting.empty()) return false;
    // Tickets are kept in the order they were opened: of two armed by one
    // frame the later one is the newer.
    const auto newest = std::max_element(waiting.rbegin(), waiting.rend(), [](const TicketPtr& a, const TicketPtr& b) {
        return *a->afterFrame < *b->afterFrame;
    });
    for (const TicketPtr& ticket : waiting) ticket->superseded = ticket != *newest;
    (*newest)->arrived = true;
    (*newest)->result = result;
    return true;
}
