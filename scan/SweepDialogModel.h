#pragma once
// What the sweep dialogs' models do alike: they ask their host and send
// through the command service, take what the receive thread stored one tick
// at a time, and send a frequency the operator picked to the receiver chosen
// for it: the reports stop, the set-frequency frame follows after the gap the
// unit needs, and the receiver's confirmation is awaited. The frames go as a
// sequence of the link (LinkExchanges.h), timed on the wire and completed
// even when the dialog closes meanwhile.

#include "link/DeviceCommands.h"
#include "link/LinkExchanges.h"
#include "platform/MessageWindow.h"
#include "scan/ISweepDialogHost.h"

#include <memory>
#include <optional>
#include <string>

class SweepDialogModel : public platform::MessageWindow {
public:
    static constexpr UINT STOP_REPORTS_GAP_MS = 100;

    // Every timer ticks.
    void OnTimer(UINT id) override;

protected:
    SweepDialogModel(ISweepDialogHost& host, DeviceCommands& commands);

    // Ticks the link's exchanges, then runs TakeReplies unless a tick runs
    // already: a notice shown by a tick lets the timer run again underneath it.
    void Tick();
    virtual void TakeReplies() = 0;

    // Asks the host which receiver takes the frequency and checks the answer;
    // true when a setting now waits to go out. A receiver no table knows, or a
    // frequency that does not fit the frame's five hex digits, gets "Cannot
    // find device" and no command.
    bool ChooseReceiverFor(int frequencyKHz);
    // "%K0211"; the waiting setting follows after the gap, both behind the
    // steps given (a pause that must come first).
    void StopReportsThenSetFrequency(std::deque<SequenceRunner::Step> before = {});
    bool FrequencyPending() const { return m_pendingFrequency.has_value(); }
    // Forgets a setting that is waiting or not yet confirmed; true when there
    // was one, so the reports may be stopped.
    bool DropPendingFrequency();
    // Sends the report lists once every frame queued on the link before has
    // left: they resume the reports after whatever those frames stopped.
    static void ResumeReportsAfterQueued();
    // The awaited receiver confirmed its setting: true once per confirmation.
    bool TakeAwaitedConfirmation();

    // The port of the receiver's last device-table entry; -1 without one.
    static int PortOf(int rxid);

    void Changed() { m_host.ModelChanged(); }

    ISweepDialogHost& m_host;
    DeviceCommands& m_commands;

private:
    struct PendingFrequency {
        int record = 0, rxid = 0, port = 0;
        std::string value;  // "%05X" of the kHz
    };


    bool m_inTick = false;            // a tick is running (a notice may be open)
    // The 'H' of this dialog's setting; its ticket is opened by the step that
    // hands the set-frequency frame over.
    struct AwaitedSetting {
        ConfirmationRouter::TicketPtr ticket;
    };
    std::shared_ptr<AwaitedSetting> m_awaited;
    std::optional<PendingFrequency> m_pendingFrequency;
};
