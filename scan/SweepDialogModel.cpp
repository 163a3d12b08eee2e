/*
 * Holds the state shared by the sweep dialogs' models: the setting waiting to go out and the
 * outcome slot of the pick already sent. ChooseReceiverFor checks the host's choice against the
 * shared tables and stores the pending setting, StopReportsThenSetFrequency turns it into one
 * exchange on the link, and TakeAwaitedConfirmation reads the outcome that the link fills in
 * later. Each timer tick drives the link's exchanges before the subclass's TakeReplies reads what
 * arrived.
 */
#include "scan/SweepDialogModel.h"

#include "app/DeviceTables.h"
#include "platform/Clock.h"
#include "platform/MessageBoxes.h"

#include <algorithm>
#include <cstdio>

namespace {

// The highest value is 0xFFFFF, which is 1048575 kHz.
constexpr int kMaxFrequencyValue = 0xFFFFF;  // five hex digits in the set-frequency frame

}  // namespace

SweepDialogModel::SweepDialogModel(ISweepDialogHost& host, LinkExchanges& exchanges)
    : m_host(host), m_exchanges(exchanges), m_commands(exchanges.Commands()) {}

void SweepDialogModel::OnTimer(UINT) { Tick(); }

void SweepDialogModel::Tick() {
    if (m_inTick) return;
    m_inTick = true;
    m_exchanges.Tick(platform::CurrentClock().MonotonicMs());
    TakeReplies();
    m_inTick = false;
}

int SweepDialogModel::PortOf(int rxid) {
    SharedTablesLock lock;
    int port = -1;
    // The count is clamped to 0..DEVICE_TABLE_SIZE so a negative or oversized count never reads
    // outside the table. The loop does not break, so the last matching entry wins.
    for (int i = 0; i < std::clamp(g_deviceCount, 0, DEVICE_TABLE_SIZE); ++i) {
        if (g_deviceTable[i].id == rxid) port = g_deviceTable[i].port;
    }
    return port;
}

void SweepDialogModel::TellCannotConnect() { ShowMessageBox("Cannot connect!", "Warming", MB_ICONINFORMATION); }

bool SweepDialogModel::ChooseReceiverFor(int frequencyKHz) {
    const std::optional<ChosenReceiver> choice = m_host.ChooseReceiver(frequencyKHz);
    if (!choice) return false;
    PendingFrequency pending;
    pending.record = choice->deviceId;
    pending.rxid = -1;
    // The record is checked before it indexes the status table, and the rxid is read under the
    // lock.
    if (IsValidRxid(pending.record)) {
        SharedTablesLock lock;
        pending.rxid = g_linkData.status[pending.record].rxid;
    }
    pending.port = IsValidRxid(pending.rxid) ? PortOf(pending.rxid) : -1;
    // Only ports 0 and 1 exist: anything else is a corrupt entry.
    if (!IsValidRxid(pending.record) || !IsValidRxid(pending.rxid) || (pending.port != 0 && pending.port != 1) ||
        choice->frequencyKHz < 0 || choice->frequencyKHz > kMaxFrequencyValue) {
        platform::StandardMessageBox("Cannot find device");
        return false;
    }
    char value[8];
    // Values are at most five hex digits, so the result fits with its terminator. For example,
    // 145000 kHz gives "23668".
    std::snprintf(value, sizeof value, "%05X", static_cast<unsigned>(choice->frequencyKHz));
    pending.value = value;
    m_pendingFrequency = pending;
    return true;
}

void SweepDialogModel::StopReportsThenSetFrequency(
    LinkExchanges::Steps before, std::function<LinkExchanges::Steps(const LinkExchanges::Outcome&)> followUp) {
    if (!m_pendingFrequency) return;
    // The setting is copied and then cleared, so it goes out once and FrequencyPending turns
    // false.
    const PendingFrequency pending = *m_pendingFrequency;
    m_pendingFrequency.reset();
    LinkExchanges::Exchange pick;
    pick.target = pending.rxid;
    pick.steps = std::move(before);
    pick.steps.push_back({[](DeviceCommands& commands) { commands.SendStopReports(1); }, STOP_REPORTS_GAP_MS});
    pick.steps.push_back({[pending](DeviceCommands& commands) {
                              commands.SendSetFrequency(pending.rxid, pending.value, 1, 1, pending.port, 1);
                          },
                          0});
    pick.awaited = Confirmation::SettingDone;
    pick.answering = {pending.record};
    pick.followUp = std::move(followUp);
    // Each pick gets a fresh slot. The link keeps its own shared reference, so it can still fill
    // the slot after DropPendingFrequency lets go of it.
    m_pick = std::make_shared<LinkExchanges::OutcomeSlot>();
    pick.observer = m_pick;
    // Refused while the link closes: it ends unconfirmed at once, as the link's end would end it.
    if (m_exchanges.Run(std::move(pick)) == 0) m_pick->outcome = LinkExchanges::Outcome{false, 0};
}

bool SweepDialogModel::DropPendingFrequency() {
    // Both cases count: a setting not yet sent, and one sent whose outcome has not arrived.
    const bool pending = m_pendingFrequency.has_value() || (m_pick && !m_pick->outcome);
    m_pendingFrequency.reset();
    m_pick.reset();
    return pending;
}

void SweepDialogModel::ResumeReportsAfterQueued() { m_exchanges.RequestReportLists(); }

bool SweepDialogModel::TakeAwaitedConfirmation() {
    // A slot that is still empty is left in place. An unconfirmed outcome is consumed and returns
    // false.
    if (!m_pick || !m_pick->outcome) return false;
    const bool confirmed = m_pick->outcome->confirmed;
    m_pick.reset();
    return confirmed;
}
