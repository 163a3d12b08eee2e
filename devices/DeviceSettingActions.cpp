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

// The link is closing: what needs the wire cannot be sent.
void TellLinkClosing() { ShowMessageBox("Cannot connect!", "Warming", MB_ICONINFORMATION); }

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

// The selected receiver's entry: found by the serial its row carries, so
// that a receiver the unit has moved onto the RXID the form shows is never
// taken for it; by the RXID alone for a selection made without an entry.
std::optional<DeviceEntry> EntryOfSelected(const DeviceSettingModel& model) {
    SharedTablesLock lock;
    const std::optional<int> serial = model.SelectedSerial();
    const int index = serial ? FindListedEntry({model.SelectedId(), *serial}) : FindDeviceEntry(model.SelectedId());
    if (index < 0) return std::nullopt;
    return g_deviceTable[index];
}

// The form acts only on the RXID it shows: a receiver the unit has moved
// since is named where it is now, and the next tick shows it there.
bool ShownWhereItIs(const DeviceEntry& entry, int shownId) {
    if (entry.id == shownId) return true;
    Notice("Receiver " + std::to_string(shownId) + " has moved to RXID " + std::to_string(entry.id) +
           "; nothing was sent.");
    return false;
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
    if (RefusedAsBeingDeleted()) return SetOutcome::Refused;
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

    const std::optional<DeviceEntry> entry =
        IsValidRxid(m_model.SelectedId()) ? EntryOfSelected(m_model) : std::nullopt;
    if (!entry && IsValidRxid(m_model.SelectedId())) {
        // The selection outlived its receiver: SETTING says so rather than nothing.
        Notice("Receiver " + std::to_string(m_model.SelectedId()) + " is no longer in the list.");
        return SetOutcome::NoDevice;
    }
    if (!entry || !IsValidRxid(inputs.rxidIndex)) return SetOutcome::NoDevice;
    if (!ShownWhereItIs(*entry, m_model.SelectedId())) return SetOutcome::NoDevice;
    if (entry->answered) {
        if (!IsValidPort(entry->port) ||
            ChannelValueText(inputs.modeIndex, inputs.channelIndex, inputs.frequencyMHz).empty()) {
            return SetOutcome::NoDevice;
        }
        // A link that closes takes no new setting: nothing is sent, stored or moved.
        if (!m_exchanges.Accepting()) {
            TellLinkClosing();
            return SetOutcome::Refused;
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
    setting.observer = Await(Awaited::Setting);
    m_exchanges.Run(std::move(setting));
    // The form stays with the rows: both follow the move once the unit has
    // reported it and the link has stored it. Until then, and for good when
    // the unit never moves the receiver, SETTING acts on it where it is.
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
    m_model.Select(ListedReceiver{newId, shown.serialId});
    Notice("SET ok");
}

bool DeviceSettingActions::Sync() {
    if (SequenceRunning() || !IsValidRxid(m_model.SelectedId())) return false;
    if (RefusedAsBeingDeleted()) return false;
    const std::optional<DeviceEntry> entry = EntryOfSelected(m_model);
    if (!entry || !IsValidPort(entry->port) || !ShownWhereItIs(*entry, m_model.SelectedId())) return false;
    int rxid = -1;
    {
        SharedTablesLock lock;
        ChannelStatus& record = g_linkData.status[m_model.SelectedId()];
        rxid = record.rxid;
    }
    if (!IsValidRxid(rxid)) return false;  // the receiver has not answered since the link started
    if (!m_exchanges.Accepting()) {
        TellLinkClosing();
        return false;
    }
    LinkExchanges::Exchange sync;
    sync.target = m_model.SelectedId();
    sync.steps = {{[](DeviceCommands& commands) { commands.SendStopReports(1); }, PAUSE_BEFORE_SYNC_MS},
                  {[rxid, port = entry->port](DeviceCommands& commands) { commands.SendSync(rxid, port, 1); }, 0}};
    sync.awaited = Confirmation::Sync;
    sync.answering = {rxid};
    sync.observer = Await(Awaited::Sync);
    m_exchanges.Run(std::move(sync));
    return true;
}

namespace {

// Whether Device1 holds the serial's row: a receiver listed while the table
// was loaded from Device1, or before a link's end cleared the table. Nothing
// when the query failed (shown by the database).
std::optional<bool> Device1HoldsSerial(int serialId) {
    const RecordsetPtr rows = g_database.GetRecordSet("select SerialID from Device1 where SerialID=?", {serialId});
    if (!rows || !rows->IsOpen()) return std::nullopt;
    return !rows->IsEOF();
}

}  // namespace

bool DeviceSettingActions::Delete(std::optional<ListedReceiver> row) {
    m_model.Select(std::nullopt);
    if (!row) return false;
    if (BeingDeleted(row->serialId)) {
        Notice("Receiver " + std::to_string(row->id) + " is already being deleted.");
        return false;
    }
    // The receiver is the one the row was listed for, wherever the unit has
    // moved it since; another one the unit moved onto the RXID the row shows
    // is not it.
    std::vector<int> rxids{row->id};
    if (const std::optional<int> now = CurrentRxidOf(*row)) {
        rxids.push_back(*now);
    } else {
        const std::optional<bool> stored = Device1HoldsSerial(row->serialId);
        if (!stored) return false;
        if (!*stored) {
            Notice("Receiver " + std::to_string(row->id) + " is no longer in the list; nothing was deleted.");
            return false;
        }
    }
    if (platform::StandardMessageBox("Do you delete the device?", "", MB_OKCANCEL | MB_ICONWARNING) != IDOK) {
        return false;
    }
    // The unit may have moved it while the box was up.
    if (const std::optional<int> now = CurrentRxidOf(*row)) rxids.push_back(*now);
    std::sort(rxids.begin(), rxids.end());
    rxids.erase(std::unique(rxids.begin(), rxids.end()), rxids.end());
    // After the exchanges still running for the receiver, their confirmation
    // and any RXID move it brings included: none of their frames follows the
    // deletion. The link's end stores it too.
    return m_exchanges.Delete({row->serialId, std::move(rxids), m_onDeleted}) !=
           LinkExchanges::DeleteResult::Refused;
}

bool DeviceSettingActions::BeingDeleted(int serialId) const { return m_exchanges.Deleting(serialId); }

bool DeviceSettingActions::RefusedAsBeingDeleted() const {
    const std::optional<int> serial = m_model.SelectedSerial();
    if (!serial || !BeingDeleted(*serial)) return false;
    Notice("Receiver " + std::to_string(m_model.SelectedId()) + " is being deleted; nothing was sent.");
    return true;
}

std::shared_ptr<LinkExchanges::OutcomeSlot> DeviceSettingActions::Await(Awaited what) {
    // An earlier setting still awaiting its answer keeps its own slot: a
    // retry of it takes the answer (the earlier one ends answered later,
    // with no box), another receiver's answer does not.
    auto slot = std::make_shared<LinkExchanges::OutcomeSlot>();
    m_awaiting.push_back({slot, what});
    return slot;
}

void DeviceSettingActions::ShowOutcome() {
    // Each ended setting is taken off before its box shows: a tick that runs
    // while the box is up does not report it again.
    std::vector<Awaiting> ended;
    std::erase_if(m_awaiting, [&ended](const Awaiting& awaiting) {
        if (!awaiting.slot->outcome) return false;
        ended.push_back(awaiting);
        return true;
    });
    for (const Awaiting& awaiting : ended) {
        const LinkExchanges::Outcome outcome = *awaiting.slot->outcome;
        // Nobody answered: the link has resumed the reports, there is nothing to report.
        if (!outcome.confirmed) continue;
        if (awaiting.what == Awaited::Setting) Notice("Setting OK.");
        if (awaiting.what == Awaited::Sync) Notice(outcome.result != 0 ? "Sync successfully." : "Sync fail.");
    }
}

void DeviceSettingActions::ListStoredMoves(TimerOutcome& outcome) {
    SharedTablesLock lock;
    // The moved marks are spent; the list follows the stored moves themselves,
    // in order, so that a receiver moved twice between two ticks is found.
    for (ChannelStatus& record : g_linkData.status) record.moved = 0;
    const std::vector<RxidMoveStore::StoredMove> moves = RxidMoveStore::MovesAfter(m_movesSeen);
    const std::optional<int> selectedSerial = m_model.SelectedSerial();
    for (std::size_t i = 0; i < moves.size(); ++i) {
        int now = moves[i].newRxid;
        for (std::size_t later = i + 1; later < moves.size(); ++later) {
            if (moves[later].oldRxid == now) now = moves[later].newRxid;
        }
        // The link has stored the move when the unit confirmed it; only the list follows here.
        const int index = FindDeviceEntry(now);
        if (index >= 0) {
            const DeviceEntry& entry = g_deviceTable[index];
            outcome.rows.push_back({moves[i].oldRxid, moves[i].newRxid, entry.name, entry.serialId});
        }
        // A selection without an entry follows the RXID.
        if (!selectedSerial && moves[i].oldRxid == m_model.SelectedId()) {
            m_model.Select(moves[i].newRxid);
            outcome.selectedMovedTo = moves[i].newRxid;
        }
    }
    // The form follows the receiver it shows, found by its serial.
    if (selectedSerial) {
        const std::optional<int> now = CurrentRxidOf({m_model.SelectedId(), *selectedSerial});
        if (now && *now != m_model.SelectedId()) {
            m_model.Select(ListedReceiver{*now, *selectedSerial});
            outcome.selectedMovedTo = *now;
        }
    }
}

TimerOutcome DeviceSettingActions::OnTimer() {
    m_exchanges.Tick(NowMs());
    TimerOutcome outcome;
    ListStoredMoves(outcome);
    outcome.deletedSerials = m_exchanges.Deletions().DeletedAfter(m_deletionsSeen);
    ShowOutcome();
    return outcome;
}
