#include "link/ReplyDispatcher.h"

#include "link/ConfirmationRouter.h"
#include "link/LinkExchanges.h"
#include "link/ReplyFields.h"
#include "link/RxidMoveStore.h"
#include "platform/ITraceSink.h"

void ReplyDispatcher::DispatchReply(std::string_view frame) {
    if (frame.size() < 2) return;
    // Letters are compared case-sensitively; any other letter is ignored.
    switch (frame[1]) {
    case 'Y': HandleScanPointReply(frame); break;
    case 'V': HandleSweepReply(frame); break;
    case 'X': HandleDeviceInfoReply(frame); break;
    case 'S': HandleStatusReply(frame); break;
    case 'B': HandleLevelReply(frame); break;
    case 'F': HandleReplyF(frame); break;
    case 'J': HandleReplyJ(frame); break;
    case 'G': HandleReplyG(frame); break;
    case 'M': HandleNameReply(frame); break;
    case 'T': HandleSettingsReply(frame); break;
    case 'H': HandleReplyH(frame); break;
    case 'P': HandleRxidChangeReply(frame); break;
    default: break;
    }
}

ChannelStatus& ReplyDispatcher::MoveChannelStatus(ChannelStatus& destination, const ChannelStatus& source) {
    if (&destination != &source) destination = source;
    return destination;
}

bool ReplyDispatcher::ParseRxidChangeReply(std::string_view frame, int& oldRxid, int& newRxid, int& digit) {
    const ReplyFields fields(frame);
    if (!fields.ReadRxid(7, oldRxid)) return false;
    newRxid = fields.Decimal2(5);
    digit = fields.HexDigit(7);
    return true;
}

void ReplyDispatcher::MoveReceiver(int oldRxid, int newRxid, bool forced) {
    ChannelStatus& moved = MoveChannelStatus(g_linkData.status[newRxid], g_linkData.status[oldRxid]);
    moved.rxid = newRxid;
    if (forced) moved.moved = 1;
    for (int i = 0; i < g_deviceCount; ++i) {
        if (g_deviceTable[i].id != oldRxid) continue;
        g_deviceTable[i].id = newRxid;
        g_deviceTable[i].previousId = oldRxid;
    }
    g_onlineReceivers.Rename(oldRxid, newRxid);
    ChannelStatus& left = g_linkData.status[oldRxid];
    left.online = 0;
    left.rxid = -1;
    // A recording follows the receiver to its new RXID.
    left.recording = 0;
}

void ReplyDispatcher::HandleRxidChangeReply(std::string_view frame) {
    // Every RXID-change reply is traced, also one that is then dropped.
    AddTraceRow(std::string(frame));

    int oldRxid = 0, newRxid = 0, digit = 0;
    if (!ParseRxidChangeReply(frame, oldRxid, newRxid, digit)) return;
    ApplyRxidChange(oldRxid, newRxid, digit);
    // Raised once the move is stored whole or refused: whoever waits for the
    // unit's answer finds Device1, Color and the tables as the answer left them.
    RaiseConfirmation(Confirmation::RxidMove, oldRxid);
}

void ReplyDispatcher::ApplyRxidChange(int oldRxid, int newRxid, int digit) {
    if (newRxid == oldRxid) return;
    if (!IsValidRxid(newRxid)) {
        m_effects.ShowNotice("RXID is Out of range.");
        return;
    }

    if (digit != 0 && digit != 1) {
        // Nothing moves; the reports are asked for all the same.
        TheLinkExchanges().RequestReportLists();
        return;
    }

    RxidMoveStore store(oldRxid, newRxid);
    // Without Device1's rows the move cannot be checked or stored: nothing
    // moves, and the operator learns where the unit has the receiver.
    if (!store.RowsRead()) {
        store.TellNotStored();
        return;
    }
    enum class Outcome { Move, AlreadyStored, Offline, Repeat } outcome = Outcome::Move;
    {
        SharedTablesLock lock;
        if (store.AlreadyStored()) {
            outcome = Outcome::AlreadyStored;
        } else if (digit == 1 && !g_linkData.status[oldRxid].online) {
            outcome = Outcome::Offline;
        } else if (store.NewRxidTaken()) {
            // A forced move onto an RXID that another receiver holds is refused
            // as well: two receivers with one RXID cannot both keep their rows.
            outcome = Outcome::Repeat;
        } else {
            store.NoteMovingEntries();
        }
    }
    switch (outcome) {
    case Outcome::AlreadyStored:
    case Outcome::Offline: return;
    case Outcome::Repeat: RxidMoveStore::TellTaken(); return;
    case Outcome::Move: break;
    }

    // The rows first, without the lock: a move the database refuses leaves the
    // tables, strips and records where they are (its box is posted).
    if (!store.Store()) {
        store.TellNotStored();
        return;
    }
    {
        SharedTablesLock lock;
        MoveReceiver(oldRxid, newRxid, digit == 0);
        store.NoteStored();
    }
    m_effects.UpdateIdLabel(oldRxid, newRxid);
    TheLinkExchanges().RequestReportLists();
}
