#include "link/ConfirmationRouter.h"

#include "app/DeviceTables.h"
#include "platform/ITraceSink.h"

#include <algorithm>
#include <string>

namespace {

char Letter(Confirmation kind) {
    switch (kind) {
        case Confirmation::SettingDone: return 'H';
        case Confirmation::Sync: return 'G';
        case Confirmation::ScanStart: return 'F';
        case Confirmation::ScanEnd: return 'J';
    }
    return '?';
}

struct Raised {
    Confirmation kind;
    int rxid;
    int result;
};

// Takes every raised flag of every record, in receiver order.
std::vector<Raised> TakeRaisedFlags() {
    std::vector<Raised> raised;
    SharedTablesLock lock;
    for (int rxid = 0; rxid < RXID_LIMIT; ++rxid) {
        ChannelStatus& record = g_linkData.status[rxid];
        if (record.scanStartSeen) raised.push_back({Confirmation::ScanStart, rxid, 0});
        if (record.settingDone) raised.push_back({Confirmation::SettingDone, rxid, 0});
        if (record.syncReceived) raised.push_back({Confirmation::Sync, rxid, record.syncResult});
        if (record.scanStopSeen) raised.push_back({Confirmation::ScanEnd, rxid, 0});
        record.scanStartSeen = record.settingDone = record.syncReceived = record.scanStopSeen = 0;
    }
    return raised;
}

}  // namespace

ConfirmationRouter::TicketPtr ConfirmationRouter::Expect(Confirmation kind, int rxid) {
    Route();
    auto ticket = std::make_shared<Ticket>();
    ticket->kind = kind;
    ticket->rxid = rxid;
    m_tickets.push_back(ticket);
    return ticket;
}

void ConfirmationRouter::Route() {
    for (const Raised& raised : TakeRaisedFlags()) {
        if (Deliver(raised.kind, raised.rxid, raised.result)) continue;
        AddTraceRow(std::string("Unclaimed confirmation '") + Letter(raised.kind) + "' from receiver " +
                    std::to_string(raised.rxid));
    }
    std::erase_if(m_tickets, [](const std::weak_ptr<Ticket>& held) {
        const TicketPtr ticket = held.lock();
        return !ticket || ticket->arrived;
    });
}

bool ConfirmationRouter::Deliver(Confirmation kind, int rxid, int result) {
    for (const std::weak_ptr<Ticket>& held : m_tickets) {
        const TicketPtr ticket = held.lock();
        if (!ticket || ticket->arrived || ticket->kind != kind || ticket->rxid != rxid) continue;
        ticket->arrived = true;
        ticket->result = result;
        return true;
    }
    return false;
}
