#include "scan/SweepDialogModel.h"

#include "app/DeviceTables.h"
#include "platform/Clock.h"
#include "platform/MessageBoxes.h"

#include <algorithm>
#include <cstdio>

namespace {

constexpr int kMaxFrequencyValue = 0xFFFFF;  // five hex digits in the set-frequency frame

}  // namespace

SweepDialogModel::SweepDialogModel(ISweepDialogHost& host, DeviceCommands& commands)
    : m_host(host), m_commands(commands) {}

void SweepDialogModel::OnTimer(UINT) { Tick(); }

void SweepDialogModel::Tick() {
    if (m_inTick) return;
    m_inTick = true;
    TheLinkExchanges().Tick(platform::CurrentClock().MonotonicMs());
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

void SweepDialogModel::StopReportsThenSetFrequency(std::deque<SequenceRunner::Step> before) {
    if (!m_pendingFrequency) return;
    const PendingFrequency pending = *m_pendingFrequency;
    m_pendingFrequency.reset();
    m_awaited = std::make_shared<AwaitedSetting>();
    DeviceCommands& commands = m_commands;
    std::deque<SequenceRunner::Step> steps = std::move(before);
    steps.push_back({[&commands] { commands.SendStopReports(1); }, STOP_REPORTS_GAP_MS});
    steps.push_back({[&commands, pending, awaited = std::weak_ptr<AwaitedSetting>(m_awaited)] {
                         // The ticket opens as the frame goes: a confirmation raised before
                         // cannot answer it and is routed away. Once the dialog has gone,
                         // the answer is nobody's.
                         if (const std::shared_ptr<AwaitedSetting> held = awaited.lock()) {
                             held->ticket = TheLinkExchanges().Confirmations().Expect(Confirmation::SettingDone,
                                                                                      pending.record);
                         }
                         commands.SendSetFrequency(pending.rxid, pending.value, 1, 1, pending.port, 1);
                     },
                     0});
    TheLinkExchanges().Runner().Start(pending.rxid, std::move(steps));
}

bool SweepDialogModel::DropPendingFrequency() {
    const bool pending = m_pendingFrequency.has_value() || (m_awaited && !(m_awaited->ticket && m_awaited->ticket->arrived));
    m_pendingFrequency.reset();
    m_awaited.reset();
    return pending;
}

void SweepDialogModel::ResumeReportsAfterQueued() {
    DeviceCommands& commands = TheCommandService();
    TheLinkExchanges().Runner().Start(SequenceRunner::WHOLE_UNIT, {{[&commands] { commands.SendActivePortLists(); }, 0}});
}

bool SweepDialogModel::TakeAwaitedConfirmation() {
    if (!m_awaited || !m_awaited->ticket) return false;
    TheLinkExchanges().Confirmations().Route();
    if (!m_awaited->ticket->arrived) return false;
    m_awaited.reset();
    return true;
}
