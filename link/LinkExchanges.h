#pragma once
// The link's exchanges with the unit that outlive any dialog: the sequence
// runner, the confirmation router, and the settings that wait for their
// receiver's answer. A setting (Set or Sync) raises the settings-busy flag,
// sends its frames through the runner and waits for its confirmation; when it
// comes (after the last frame has left), or when nobody answered within ten
// seconds, the reports resume and the flag is lowered. The dialog that
// started it learns the outcome through a slot it holds: once the dialog has
// gone, the setting still completes and nothing is shown.
//
// The link's timer ticks it every 100 ms whether or not a dialog is open;
// dialogs tick it from their own timers too. UI thread only.

#include "link/ConfirmationRouter.h"
#include "link/SequenceRunner.h"

#include <cstdint>
#include <memory>
#include <optional>
#include <vector>

class DeviceCommands;

class LinkExchanges {
public:
    static constexpr int BUSY_LIMIT_MS = 10000;  // an unanswered setting frees the offline check

    struct SettingOutcome {
        bool confirmed = false;  // false: nobody answered in time
        int result = 0;          // the sync result digit
    };
    // Held by the dialog that started a setting; filled when it ends.
    struct OutcomeSlot {
        std::optional<SettingOutcome> outcome;
    };

    SequenceRunner& Runner() { return m_runner; }
    ConfirmationRouter& Confirmations() { return m_router; }

    // Runs a setting for a receiver: steps on the runner, then awaits kind
    // from any of rxids.
    void RunSetting(int target, std::deque<SequenceRunner::Step> steps, Confirmation kind,
                    const std::vector<int>& rxids, const std::shared_ptr<OutcomeSlot>& slot);
    // A setting's frames are queued or going out for this receiver.
    bool Busy(int target) const { return m_runner.Busy(target); }
    bool SettingPending() const { return !m_settings.empty(); }

    void Tick(std::int64_t nowMs);
    // The link ends or starts: sequences not yet sent are dropped, waiting
    // settings are forgotten, the busy flag is lowered.
    void Reset();
    // Disconnect: after Reset, the stop frame runs as the link's last
    // sequence, so no step of an earlier one can follow it on the wire.
    void EndLink(DeviceCommands& commands);

private:
    struct PendingSetting {
        std::vector<ConfirmationRouter::TicketPtr> awaited;
        std::shared_ptr<bool> framesOut = std::make_shared<bool>(false);
        std::int64_t startedMs = 0;
        std::weak_ptr<OutcomeSlot> slot;
    };

    void Finish(PendingSetting& setting, SettingOutcome outcome);

    SequenceRunner m_runner;
    ConfirmationRouter m_router;
    std::vector<PendingSetting> m_settings;
    bool m_inTick = false;
};

// The link's one set of exchanges.
LinkExchanges& TheLinkExchanges();
