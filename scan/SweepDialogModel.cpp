#include "scan/SweepDialogModel.h"

#include "app/DeviceTables.h"
#include "platform/MessageBoxes.h"

#include <algorithm>
#include <cstdio>

namespace {

constexpr int kMaxFrequencyValue = 0xFFFFF;  // five hex digits in the set-frequency frame

}  // namespace

SweepDialogModel::SweepDialogModel(ISweepDialogHost& host, DeviceCommands& commands, UINT setFrequencyTimer)
    : m_host(host), m_commands(commands), m_setFrequencyTimer(setFrequencyTimer) {}

void SweepDialogModel::OnTimer(UINT id) {
    if (id != m_setFrequencyTimer) {
        Tick();
        return;
    }
    KillTimer(m_setFrequencyTimer);
    SendPendingFrequency();
}

void SweepDialogModel::Tick() {
    if (m_inTick) return;
    m_inTick = true;
    TakeReplies();
    m_inTick = false;
}

int SweepDialogModel::PortOf(int rxid) {
    SharedTablesLock lock;
    int port = -1;
    for (int i = 0; i < std::clamp(g_deviceCount, 0, DEVICE_TABLE_SIZE); ++i) {
        if (g_deviceTable[i].id == rxid) port = g_deviceTable[i].port;
    }
    return port;
}

bool SweepDialogModel::ChooseReceiverFor(int frequencyKHz) {
    const std::optional<ChosenReceiver> choice = m_host.ChooseReceiver(frequencyKHz);
    if (!choice) return false;
    PendingFrequency pending;
    pending.record = choice->deviceId;
    pending.rxid = -1;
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
    std::snprintf(value, sizeof value, "%05X", static_cast<unsigned>(choice->frequencyKHz));
    pending.value = value;
    m_pendingFrequency = pending;
    return true;
}

void SweepDialogModel::StopReportsThenSetFrequency() {
    m_commands.SendStopReports(1);
    SetTimer(m_setFrequencyTimer, STOP_REPORTS_GAP_MS);
}

bool SweepDialogModel::DropPendingFrequency() {
    KillTimer(m_setFrequencyTimer);
    const bool pending = m_pendingFrequency.has_value();
    m_pendingFrequency.reset();
    return pending;
}

void SweepDialogModel::SendPendingFrequency() {
    if (!m_pendingFrequency) return;
    const PendingFrequency pending = *m_pendingFrequency;
    m_pendingFrequency.reset();
    {
        // A confirmation left from before must not pass for this one.
        SharedTablesLock lock;
        g_linkData.status[pending.record].settingDone = 0;
    }
    m_awaitedConfirmation = pending.record;
    m_commands.SendSetFrequency(pending.rxid, pending.value, 1, 1, pending.port, 1);
}

bool SweepDialogModel::TakeAwaitedConfirmation() {
    if (!IsValidRxid(m_awaitedConfirmation)) return false;
    {
        SharedTablesLock lock;
        ChannelStatus& record = g_linkData.status[m_awaitedConfirmation];
        if (!record.settingDone) return false;
        record.settingDone = 0;
    }
    m_awaitedConfirmation = -1;
    return true;
}
