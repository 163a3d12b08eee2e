#pragma once
// What the sweep dialogs' models do alike: they ask their host and start
// exchanges on the link they are given, take what the receive thread stored
// one tick at a time, and send a frequency the operator picked to the
// receiver chosen for it. The pick is an exchange of the link
// (LinkExchanges.h): the reports stop, the set-frequency frame follows after
// the gap the unit needs, the receiver's 'H' is awaited from when that frame
// left, and the link decides the follow-up and drops the pick's hold on the
// reports, also when the dialog has closed meanwhile. The dialog only
// observes the outcome.

#include "link/DeviceCommands.h"
#include "link/LinkExchanges.h"
#include "platform/MessageWindow.h"
#include "scan/ISweepDialogHost.h"

#include <functional>
#include <memory>
#include <optional>
#include <string>

class SweepDialogModel : public platform::MessageWindow {
public:
    static constexpr UINT STOP_REPORTS_GAP_MS = 100;

    // Every timer ticks.
    void OnTimer(UINT id) override;

protected:
    SweepDialogModel(ISweepDialogHost& host, LinkExchanges& exchanges);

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
    // steps given (a pause that must come first). followUp is what the link
    // sends when the pick ends, decided then.
    void StopReportsThenSetFrequency(LinkExchanges::Steps before = {},
                                     std::function<LinkExchanges::Steps(const LinkExchanges::Outcome&)> followUp = {});
    bool FrequencyPending() const { return m_pendingFrequency.has_value(); }
    // Stops observing a setting that is waiting or not yet confirmed; true
    // when there was one. The link completes it all the same.
    bool DropPendingFrequency();
    // Report lists through the link, once what is queued before has left.
    void ResumeReportsAfterQueued();
    // The awaited receiver confirmed this dialog's pick: true once per confirmation.
    bool TakeAwaitedConfirmation();

    // The port of the receiver's last device-table entry; -1 without one.
    static int PortOf(int rxid);
    // The box of a start the link cannot take: "Cannot connect!".
    static void TellCannotConnect();

    void Changed() { m_host.ModelChanged(); }

    ISweepDialogHost& m_host;
    LinkExchanges& m_exchanges;
    DeviceCommands& m_commands;

private:
    struct PendingFrequency {
        int record = 0, rxid = 0, port = 0;
        std::string value;  // "%05X" of the kHz
    };


    bool m_inTick = false;            // a tick is running (a notice may be open)
    // The outcome of this dialog's pick, filled by the link.
    std::shared_ptr<LinkExchanges::OutcomeSlot> m_pick;
    std::optional<PendingFrequency> m_pendingFrequency;
};
