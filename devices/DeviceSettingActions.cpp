#include "devices/DeviceSettingActions.h"

#include "app/CDeviceDatabase.h"
#include "app/DeviceTables.h"
#include "app/ReceiverInBox.h"
#include "link/DeviceRowMove.h"
#include "devices/ReceiverName.h"
#include "link/CommandFrames.h"
#include "link/DeviceCommands.h"
#include "link/LinkExchanges.h"
#include "link/LinkFlags.h"
#include "link/RxidMoveStore.h"
#include "platform/Clock.h"
#include "platform/MessageBoxes.h"
#include "platform/PostedMessageBox.h"

#include <algorithm>
#include <charconv>
#include <cmath>
#include <cstdio>

namespace {

constexpr int MODE_CHANNEL = 0;
constexpr int MODE_TUNE = 1;
constexpr int GRID_KHZ = 25;
constexpr int MAX_CHANNEL_VALUE = 0xFFFFF;  // five hexadecimal digits on the wire
constexpr double MAX_TUNE_MHZ = MAX_CHANNEL_VALUE / 1000.0;

// The pauses the receiver needs after each command of the sequences.
constexpr int PAUSE_AFTER_STOP_MS = 10;
constexpr int PAUSE_AFTER_NAME_MS = 400;
constexpr int PAUSE_AFTER_SETTINGS_MS = 400;
constexpr int PAUSE_AFTER_FREQUENCY_MS = 1000;
constexpr int PAUSE_BEFORE_SYNC_MS = 50;

void Notice(const std::string& text) { platform::StandardMessageBox(text, "", MB_OK); }

bool IsValidPort(int port) { return port == 0 || port == 1; }

std::optional<int> ParseId(const std::string& text) {
    int value = 0;
    const auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), value);
    if (error != std::errc{} || end != text.data() + text.size()) return std::nullopt;
    return value;
}

bool AnotherEntryHasId(int id) {
    SharedTablesLock lock;
    for (int i = 0; i < g_deviceCount; ++i) {
        if (g_deviceTable[i].id == id) return true;
    }
    return false;
}

std::optional<DeviceEntry> EntryOf(int id) {
    SharedTablesLock lock;
    const int index = FindDeviceEntry(id);
    if (index < 0) return std::nullopt;
    return g_deviceTable[index];
}

std::int64_t NowMs() { return platform::CurrentClock().MonotonicMs(); }

}  // namespace

std::string ChannelValueText(int modeIndex, int channelIndex, double frequencyMHz) {
    int value = 0;
    if (modeIndex == MODE_CHANNEL) {
        // -1 (no channel chosen) sends 0 as it always has; nothing else outside the digits.
        if (channelIndex < -1 || channelIndex >= MAX_CHANNEL_VALUE) return {};
        value = channelIndex + 1;
    } else if (modeIndex == MODE_TUNE) {
        // Checked before any conversion: a band row or the typed text can hold
        // anything, NaN included.
        if (!std::isfinite(frequencyMHz) || frequencyMHz < 0.0 || frequencyMHz > MAX_TUNE_MHZ) return {};
        // The spin edit holds a float: 524.975 becomes 524974 kHz, and the +1
        // brings such a value back onto its multiple of 25.
        const int khz = static_cast<int>(static_cast<double>(static_cast<float>(frequencyMHz)) * 1000.0);
        value = (khz + 1) / GRID_KHZ * GRID_KHZ;
        if (value > MAX_CHANNEL_VALUE) return {};
    } else {
        return {};
    }
    char text[16];
    std::snprintf(text, sizeof text, "%05X", static_cast<unsigned>(value));
    return text;
}

SetOutcome DeviceSettingActions::Set(const SetInputs& inputs) {
    if (SequenceRunning()) return SetOutcome::Refused;
    const std::string name = UpperCaseAsciiLetters(inputs.name);
    if (NameWireBytes(name) > NAME_WIRE_LENGTH) {
        Notice("Name is to long.");
        return SetOutcome::Refused;
    }
    const std::optional<int> typedId = ParseId(inputs.rxidText);
    if (typedId && *typedId != m_model.SelectedId() && AnotherEntryHasId(*typedId)) {
        Notice("RXID repeat.");
        return SetOutcome::Refused;
    }

    const std::optional<DeviceEntry> entry = IsValidRxid(m_model.SelectedId()) ? EntryOf(m_model.SelectedId()) : std::nullopt;
    if (!entry && IsValidRxid(m_model.SelectedId())) {
        // The selection outlived its receiver: SETTING says so rather than nothing.
        Notice("Receiver " + std::to_string(m_model.SelectedId()) + " is no longer in the list.");
        return SetOutcome::NoDevice;
    }
    if (!entry || !IsValidRxid(inputs.rxidIndex)) return SetOutcome::NoDevice;
    if (entry->answered) {
        if (!IsValidPort(entry->port) ||
            ChannelValueText(inputs.modeIndex, inputs.channelIndex, inputs.frequencyMHz).empty()) {
            return SetOutcome::NoDevice;
        }
        SetOnline(inputs, entry->port);
        return SetOutcome::Sent;
    }
    if (!IsValidPort(inputs.portIndex)) return SetOutcome::NoDevice;
    SetOffline(inputs, *entry, name);
    return SetOutcome::StoredOffline;
}

void DeviceSettingActions::SetOnline(const SetInputs& inputs, int port) {
    const int oldId = m_model.SelectedId();
    const int newId = inputs.rxidIndex;
    const std::string padded = PadNameToWireBytes(UpperCaseAsciiLetters(inputs.name), NAME_WIRE_LENGTH);
    ChannelStatus sent;
    {
        SharedTablesLock lock;
        ChannelStatus& record = g_linkData.status[oldId];
        record.mode = inputs.modeIndex;
        record.rxLock = inputs.rxLock ? 1 : 0;
        record.txLock = inputs.txLock ? 1 : 0;
        record.squelch = inputs.squelchIndex;
        record.name = padded;
        sent = record;
    }
    const int group = inputs.groupIndex + 1;
    const std::string value = ChannelValueText(inputs.modeIndex, inputs.channelIndex, inputs.frequencyMHz);

    LinkExchanges::Exchange setting;
    setting.target = oldId;
    setting.steps = {
        {[](DeviceCommands& commands) { commands.SendStopReports(1); }, PAUSE_AFTER_STOP_MS},
        {[oldId, padded, port](DeviceCommands& commands) { commands.SendSetName(oldId, padded, port, 1); },
         PAUSE_AFTER_NAME_MS},
        {[oldId, sent, port](DeviceCommands& commands) {
             commands.SendSettings(oldId, sent.mode, sent.squelch, sent.settingA, sent.volume, sent.settingB,
                                   sent.rxLock, sent.settingC, sent.txLock, sent.settingD, port, 1);
         },
         PAUSE_AFTER_SETTINGS_MS},
        {[oldId, value, mode = inputs.modeIndex, group, port](DeviceCommands& commands) {
             commands.SendSetFrequency(oldId, value, mode, group, port, 1);
         },
         PAUSE_AFTER_FREQUENCY_MS},
    };
    if (newId != oldId) {
        setting.steps.push_back(
            {[oldId, newId, port](DeviceCommands& commands) { commands.SendSetRxid(oldId, newId, port, 1); }, 0});
    }
    // The receiver confirms the frequency frame with 'H', under its old RXID
    // or, once moved, its new one; it counts once the RXID frame has left too.
    setting.awaited = Confirmation::SettingDone;
    setting.awaitedStep = 3;
    setting.answering = {oldId};
    if (newId != oldId) {
        setting.answering.push_back(newId);
        // The unit answers the RXID frame with its 'P', which the link stores.
        setting.movesTo = newId;
    }
    Await(Awaited::Setting);
    setting.observer = m_outcome;
    m_exchanges.Run(std::move(setting));
    // The rows move when the receiver confirms (the moved flag), not before.
    m_model.Select(newId);
}

void DeviceSettingActions::SetOffline(const SetInputs& inputs, const DeviceEntry& shown, const std::string& name) {
    const int newId = inputs.rxidIndex;
    // The row must still be the one the table was loaded from.
    const DeviceRowAsLoaded loaded{shown.id, shown.name, shown.port};
    if (!MoveDeviceRows({shown.serialId, m_model.SelectedId(), newId, name, inputs.portIndex, loaded})) return;
    ForEachDeviceEntryOf(m_model.SelectedId(), [&](DeviceEntry& entry) {
        entry.port = inputs.portIndex;
        entry.id = newId;
        entry.name = name;
    });
    m_model.Select(newId);
    Notice("SET ok");
}

bool DeviceSettingActions::Sync() {
    if (SequenceRunning() || !IsValidRxid(m_model.SelectedId())) return false;
    const std::optional<DeviceEntry> entry = EntryOf(m_model.SelectedId());
    if (!entry || !IsValidPort(entry->port)) return false;
    int rxid = -1;
    {
        SharedTablesLock lock;
        ChannelStatus& record = g_linkData.status[m_model.SelectedId()];
        rxid = record.rxid;
    }
    if (!IsValidRxid(rxid)) return false;  // the receiver has not answered since the link started
    LinkExchanges::Exchange sync;
    sync.target = m_model.SelectedId();
    sync.steps = {{[](DeviceCommands& commands) { commands.SendStopReports(1); }, PAUSE_BEFORE_SYNC_MS},
                  {[rxid, port = entry->port](DeviceCommands& commands) { commands.SendSync(rxid, port, 1); }, 0}};
    sync.awaited = Confirmation::Sync;
    sync.answering = {rxid};
    Await(Awaited::Sync);
    sync.observer = m_outcome;
    m_exchanges.Run(std::move(sync));
    return true;
}

namespace {

// The serials of the receiver listed under id, as the click found it: the
// link's table entries with that RXID, else (no link) the Device1 rows.
std::vector<int> SerialsListedUnder(int id) {
    std::vector<int> serials;
    {
        SharedTablesLock lock;
        for (int i = 0; i < g_deviceCount; ++i) {
            if (g_deviceTable[i].id == id) serials.push_back(g_deviceTable[i].serialId);
        }
    }
    if (serials.empty()) serials = SerialsHoldingId(id).value_or(std::vector<int>{});
    return serials;
}

// Tells, without waiting, that the receiver of the serials stays: the
// receiver where the link has it now, else its serial.
void TellNotDeleted(const std::vector<int>& serials, const std::string& error) {
    std::string receivers;
    {
        SharedTablesLock lock;
        for (int i = 0; i < g_deviceCount; ++i) {
            if (std::find(serials.begin(), serials.end(), g_deviceTable[i].serialId) == serials.end()) continue;
            receivers += (receivers.empty() ? "" : ", ") + ReceiverInBox(g_deviceTable[i].id, g_deviceTable[i].name);
        }
    }
    if (receivers.empty()) {
        for (int serial : serials) receivers += (receivers.empty() ? "of serial " : ", ") + std::to_string(serial);
    }
    platform::PostStandardMessageBox("Receiver " + receivers + " was not deleted: " + g_database.FilePath() +
                                     " did not store the deletion, and the receiver stays.\n" + error);
}

// Removes the receiver's rows, its table entries and its place in the online
// list, found by the serials taken when its row was clicked (an RXID move
// may have changed its ID since), and asks for the port lists without it.
// Rows the database keeps keep the receiver everywhere.
void DeleteReceiver(const std::vector<int>& serials, LinkExchanges& exchanges, const std::function<void()>& deleted) {
    std::string error;
    if (!DeleteDeviceRows(serials, error)) {
        TellNotDeleted(serials, error);
        return;
    }
    bool removed = false;
    {
        // The receive thread takes the same lock: it never sees a half-moved table.
        SharedTablesLock lock;
        for (int i = g_deviceCount - 1; i >= 0; --i) {
            if (std::find(serials.begin(), serials.end(), g_deviceTable[i].serialId) == serials.end()) continue;
            const int id = g_deviceTable[i].id;
            RemoveDeviceEntryAt(i);
            g_deviceTable[g_deviceCount].serialId = -1;
            g_onlineReceivers.Remove(id);
            removed = true;
        }
    }
    if (removed) exchanges.RequestReportLists();
    if (deleted) deleted();
}

}  // namespace

bool DeviceSettingActions::Delete(std::optional<int> listedId) {
    m_model.Select(std::nullopt);
    if (!listedId) return false;
    // The receiver is the one clicked: while the box is up the unit may move
    // it to another RXID, or another receiver may take this one.
    const std::vector<int> serials = SerialsListedUnder(*listedId);
    if (platform::StandardMessageBox("Do you delete the device?", "", MB_OKCANCEL | MB_ICONWARNING) != IDOK) {
        return false;
    }
    // After the exchanges still running for the receiver, their confirmation
    // and any RXID move it brings included: none of their frames follows the
    // deletion. The link's end runs it too.
    LinkExchanges& exchanges = m_exchanges;
    m_exchanges.AfterExchangesOf(*listedId, [serials, &exchanges, deleted = m_onDeleted] {
        DeleteReceiver(serials, exchanges, deleted);
    });
    return true;
}

void DeviceSettingActions::Await(Awaited what) {
    // A new slot: the outcome of an earlier setting is no longer this one's.
    m_outcome = std::make_shared<LinkExchanges::OutcomeSlot>();
    m_awaited = what;
}

void DeviceSettingActions::ShowOutcome() {
    if (!m_outcome || !m_outcome->outcome) return;
    const LinkExchanges::Outcome outcome = *m_outcome->outcome;
    const Awaited awaited = m_awaited;
    m_outcome.reset();
    m_awaited = Awaited::None;
    // Nobody answered: the link has resumed the reports, there is nothing to report.
    if (!outcome.confirmed) return;
    if (awaited == Awaited::Setting) Notice("Setting OK.");
    if (awaited == Awaited::Sync) Notice(outcome.result != 0 ? "Sync successfully." : "Sync fail.");
}

void DeviceSettingActions::ListStoredMoves(TimerOutcome& outcome) {
    SharedTablesLock lock;
    // The moved marks are spent; the list follows the stored moves themselves,
    // in order, so that a receiver moved twice between two ticks is found.
    for (ChannelStatus& record : g_linkData.status) record.moved = 0;
    const std::vector<RxidMoveStore::StoredMove> moves = RxidMoveStore::MovesAfter(m_movesSeen);
    for (std::size_t i = 0; i < moves.size(); ++i) {
        int now = moves[i].newRxid;
        for (std::size_t later = i + 1; later < moves.size(); ++later) {
            if (moves[later].oldRxid == now) now = moves[later].newRxid;
        }
        // The link has stored the move when the unit confirmed it; only the list follows here.
        const int index = FindDeviceEntry(now);
        if (index >= 0) outcome.rows.push_back({moves[i].oldRxid, moves[i].newRxid, g_deviceTable[index].name});
        // The form follows the receiver it shows.
        if (moves[i].oldRxid == m_model.SelectedId()) {
            m_model.Select(moves[i].newRxid);
            outcome.selectedMovedTo = moves[i].newRxid;
        }
    }
}

TimerOutcome DeviceSettingActions::OnTimer() {
    m_exchanges.Tick(NowMs());
    TimerOutcome outcome;
    ListStoredMoves(outcome);
    ShowOutcome();
    return outcome;
}
