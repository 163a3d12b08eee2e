#pragma once
// One receiver's band scan as a single exchange of the link, from its first
// frame to its last consequence, in one explicit state:
//
//   Idle ──Start──> Pausing ──band-scan command left──> Scanning
//   Pausing   ──Close────> Restoring (no scan; the report lists)
//   Scanning  ──Stop─────> Stopping  (the command again: it ends the scan)
//   Scanning  ──'J'──────> Restoring (restore, then the lists after the gap)
//   Scanning  ──Close────> Restoring (the ending command, restore, lists)
//   Stopping  ──'J'/Close> Restoring (restore, lists; no third command)
//   Restoring ──lists left> Idle
//
// So each scan sends the band-scan command once to start it and at most once
// to end it, whatever the order of Stop, Close and the unit's 'J'. The 'F'
// and 'J' tickets open when the band-scan command is handed to the wire: a
// leftover answer of an earlier scan is consumed before, never taken as this
// scan's. The restore carries the receiver's setting as it was at Start. The
// frames run as sequences of the link's runner, which keeps the exchange
// alive after the dialog has gone; the dialog only starts it, forwards Stop
// and Close, and reads its state. The reports stay stopped (the settings-busy
// flag held) from Start until the report lists have left.
//
// UI thread only.

#include "link/ConfirmationRouter.h"
#include "link/SequenceRunner.h"

#include <memory>
#include <optional>
#include <string>

class DeviceCommands;

class BandScanExchange : public std::enable_shared_from_this<BandScanExchange> {
public:
    static constexpr int SCAN_PAUSE_MS = 1000;  // after the reports stop, before the scan
    static constexpr int GAP_MS = 100;          // before the restore and before the lists

    enum class State { Idle, Pausing, Scanning, Stopping, Restoring };

    struct Target {
        int rxid = 0, port = 0, step = 0;
    };
    // What the receiver is set back to when its scan ends.
    struct RestoreSet {
        int mode = 0, group = 0, channel = 0;
        std::string value;  // "%05X": the channel in mode 0, the kHz in mode 1
    };
    // What the unit confirmed since the last look.
    struct Confirmed {
        bool started = false;  // 'F': the receiver accepted the scan
        bool ended = false;    // 'J': the scan is over, the restore is on its way
    };

    // Stops the reports and, after the pause, sends the band-scan command.
    static std::shared_ptr<BandScanExchange> Start(DeviceCommands& commands, const Target& target,
                                                   std::optional<RestoreSet> restore);

    // Takes the receiver's 'F' and 'J' (route the confirmations first); 'J'
    // starts the restore.
    Confirmed TakeConfirmations();
    // The operator's Stop: only while scanning.
    void Stop();
    // The dialog goes; what the scan still needs goes out without it.
    void Close();

    State CurrentState() const { return m_state; }
    const Target& ScanTarget() const { return m_target; }
    // The band-scan command has been handed to the wire.
    bool ScanSent() const { return m_scanSent; }
    // Start may run again: the last scan has ended (its restore may still be on its way).
    bool Over() const { return m_state == State::Idle || m_state == State::Restoring; }

private:
    BandScanExchange(DeviceCommands& commands, const Target& target, std::optional<RestoreSet> restore);

    SequenceRunner::Step BandScanStep(int gapAfterMs);
    SequenceRunner::Step RestoreStep();
    SequenceRunner::Step ListsStep();
    // Queues the rest of the exchange and, once it has left, ends the hold.
    void Finish(std::deque<SequenceRunner::Step> steps);
    // Back to idle; the hold on the reports ends.
    void End();

    DeviceCommands& m_commands;
    const Target m_target;
    const std::optional<RestoreSet> m_restore;
    State m_state = State::Idle;
    bool m_scanSent = false;
    bool m_holding = false;  // this scan keeps the reports stopped
    SequenceRunner::Id m_startSequence = 0;
    ConfirmationRouter::TicketPtr m_started, m_ended;  // 'F' and 'J'
};
