#pragma once
// What Set, Sync, a double-click on the list and the 100 ms timer of the
// Device Setting dialog do, without a window. Set, Sync and Delete are
// exchanges of the link (LinkExchanges.h), which outlive the dialog: closing
// it never leaves a receiver half-set, and the link sends the report lists
// when the setting ends. Set and Sync are refused while frames wait to go out,
// with "Cannot connect!" while the link closes, and for a receiver whose
// confirmed Delete waits, saying so (nothing is sent or kept);
// the dialog shows one box for each of its own settings that the receiver
// confirmed after the last frame left (a setting that still awaits its answer
// when another is sent keeps its box), and none for other receivers.

#include "devices/DeviceSettingModel.h"
#include "link/LinkExchanges.h"
#include "link/RxidMoveStore.h"

#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

struct DeviceEntry;

// The dialog's controls when Set is pressed.
struct SetInputs {
    std::string name;        // UTF-8 as typed
    std::string rxidText;    // the RXID selector's item text
    int rxidIndex = 0;       // its selection, the same number
    int modeIndex = 0;       // 0 channel, 1 direct frequency
    int groupIndex = 0;
    int channelIndex = 0;
    double frequencyMHz = 0.0;  // the spin edit's value
    int squelchIndex = 0;
    bool rxLock = false;
    bool txLock = false;
    int portIndex = 0;       // read for a receiver that has not answered
};

// A list row the dialog rewrites: the row of the receiver with serialId,
// which showed fromId, now shows id and name.
struct ListRowUpdate {
    int fromId = 0;
    int id = 0;
    std::string name;
    int serialId = 0;
};

// What one timer tick found, for the dialog's list.
struct TimerOutcome {
    std::vector<ListRowUpdate> rows;
    std::optional<int> selectedMovedTo;  // the selected receiver now has this RXID
    std::vector<int> deletedSerials;     // receivers whose Delete was stored since the last tick
};

enum class SetOutcome { Refused, NoDevice, Sent, StoredOffline };

// The five-digit channel value of "%C0B": the channel in mode 0, the
// frequency on the 25 kHz grid in mode 1 (the spin value taken in single
// precision, as the receiver's tools do), empty for another mode and for a
// value the five digits cannot carry (a NaN or out-of-range frequency too).
std::string ChannelValueText(int modeIndex, int channelIndex, double frequencyMHz);

class DeviceSettingActions {
public:
    // Acts on the model's selected receiver and moves the selection with it.
    DeviceSettingActions(DeviceSettingModel& model, LinkExchanges& exchanges)
        : m_model(model), m_exchanges(exchanges) {}

    // Runs once a confirmed deletion has removed its receiver, also after
    // the dialog has gone (the panel drops the receiver's strip).
    void OnDeleted(std::function<void()> deleted) { m_onDeleted = std::move(deleted); }

    SetOutcome Set(const SetInputs& inputs);
    // True when the sync was sent.
    bool Sync();
    // Deletes the receiver listed in the row after the operator's
    // confirmation. False when cancelled, when no receiver has the row's
    // serial any more or its Delete already waits (the operator is told,
    // nothing is asked), and when the database refused it (told too): the
    // row stays. The selection is cleared either way. The receiver is the
    // one the row was listed for, found by its serial: an RXID move the row
    // has not shown yet, or one while the box is up, changes nothing, and a
    // receiver the unit moved onto the RXID the row shows is not it. While
    // an exchange for the receiver runs, under the RXID the row shows or the
    // one it has now, the deletion waits until it has ended, or for the
    // link's end, which stores it: true then, and BeingDeleted until it has
    // run.
    bool Delete(std::optional<ListedReceiver> row);
    // A confirmed Delete of the receiver waits: it is offered for nothing
    // else (SETTING and Sync say so and send nothing).
    bool BeingDeleted(int serialId) const;
    TimerOutcome OnTimer();

    // Set and Sync wait while frames of an exchange are still to go out.
    bool SequenceRunning() const { return m_exchanges.Sending(); }

private:
    enum class Awaited { None, Setting, Sync };

    void SetOnline(const SetInputs& inputs, int port);
    void SetOffline(const SetInputs& inputs, const DeviceEntry& shown, const std::string& name);
    // A new slot for the outcome of the setting about to start.
    std::shared_ptr<LinkExchanges::OutcomeSlot> Await(Awaited what);
    void ShowOutcome();
    void ListStoredMoves(TimerOutcome& outcome);
    // The selected receiver's Delete waits: the operator is told, nothing is sent.
    bool RefusedAsBeingDeleted() const;

    DeviceSettingModel& m_model;
    LinkExchanges& m_exchanges;
    // The last stored RXID move the list has followed.
    std::uint64_t m_movesSeen = RxidMoveStore::LastMoveNumber();
    // The last stored Delete the list has followed.
    std::uint64_t m_deletionsSeen = m_exchanges.Deletions().LastDeleted();
    // This dialog's own Sets and Syncs, oldest first; the link fills each
    // slot when its setting ends.
    struct Awaiting {
        std::shared_ptr<LinkExchanges::OutcomeSlot> slot;
        Awaited what = Awaited::None;
    };
    std::vector<Awaiting> m_awaiting;
    std::function<void()> m_onDeleted;
};
