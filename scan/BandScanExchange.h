#pragma once
// One receiver's band scan as a single exchange of the link, from its first
// frame to its last consequence, in one explicit state:
//
//   Idle ──Start──> Pausing ──band-scan command left──> Scanning
//   Pausing   ──Close────> Restoring (no scan)
//   Scanning  ──Stop─────> Stopping  (after the unit's 'F': the command
//                                     again, which ends the scan)
//   Scanning  ──'J'──────> Restoring (the restore)
//   Scanning  ──Close────> Restoring (the ending command, then the restore;
//                                     without the unit's 'F', the restore only)
//   Stopping  ──'J'/Close> Restoring (the restore; no third command)
//   Restoring ──its last frame left──> Idle (the hold drops: the lists follow)
//
// The unit takes the band-scan command as start and stop alike: sent to a
// receiver that is not scanning, it starts a scan. So the command goes a
// second time only to end a scan the unit has confirmed with its 'F' and not
// yet ended with its 'J', and Stop and Close look at the answers that have
// arrived before they decide: each scan sends the command once to start it
// and at most once to end it, whatever the order of Stop, Close and the
// unit's answers. The 'F' and 'J' tickets are armed by the band-scan command:
// only answers raised after it left count, so a leftover answer of an earlier
// scan is never taken as this scan's. The restore carries the receiver's
// setting as it was at Start. The frames run as sequences of the link's
// runner, which keeps the exchange alive after the dialog has gone; the
// dialog only starts it, forwards Stop and Close, and reads its state. The
// exchange holds "reports stopped" on the link from Start until its last
// frame has left; the link then sends the report lists, after the gap, once
// no other exchange holds them.
//
// UI thread only.

#include "link/ConfirmationRouter.h"
#include "link/LinkExchanges.h"
#include "link/SequenceRunner.h"

#include <memory>
#include <optional>
#include <string>

class BandScanExchange : public std::enable_shared_from_this<BandScanExchange> {
public:
    static constexpr int SCAN_PAUSE_MS = 1000;  // after the reports stop, before the scan
    static constexpr int GAP_MS = 100;          // after the ending command and after the restore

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
    static std::shared_ptr<BandScanExchange> Start(LinkExchanges& exchanges, const Target& target,
                                                   std::optional<RestoreSet> restore);

    // Takes the receiver's 'F' and 'J' (route the confirmations first); 'J'
    // starts the restore. Also gives what Stop took since the last look.
    Confirmed TakeConfirmations();
    // The operator's Stop: only while the unit scans. An answer that has
    // arrived is taken first (and given at the next look): after the unit's
    // 'J' the command would start a new scan, so only the restore goes.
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
    BandScanExchange(LinkExchanges& exchanges, const Target& target, std::optional<RestoreSet> restore);

    SequenceRunner::Step BandScanStep(int gapAfterMs);
    SequenceRunner::Step RestoreStep();
    // Routes the confirmations and takes those that arrived into m_untold.
    void CollectConfirmations();
    // Queues the rest of the exchange and, once it has left, ends the hold.
    void Finish(std::deque<SequenceRunner::Step> steps);
    // Back to idle; the hold on the reports drops.
    void End();

    LinkExchanges& m_exchanges;
    const Target m_target;
    const std::optional<RestoreSet> m_restore;
    State m_state = State::Idle;
    bool m_scanSent = false;
    bool m_unitScans = false;  // the unit's 'F' has come: the command now ends the scan
    Confirmed m_untold;        // taken, not yet given to the dialog
    LinkExchanges::Hold m_hold;  // this scan keeps the reports stopped
    SequenceRunner::Id m_startSequence = 0;
    ConfirmationRouter::TicketPtr m_started, m_ended;  // 'F' and 'J'
};
