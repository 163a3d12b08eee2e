#include "scan/BandScanExchange.h"

#include "app/DeviceTables.h"
#include "link/DeviceCommands.h"

#include <utility>

BandScanExchange::BandScanExchange(LinkExchanges& exchanges, const Target& target, std::optional<RestoreSet> restore)
    : m_exchanges(exchanges), m_target(target), m_restore(std::move(restore)) {}

std::shared_ptr<BandScanExchange> BandScanExchange::Start(LinkExchanges& exchanges, const Target& target,
                                                          std::optional<RestoreSet> restore) {
    std::shared_ptr<BandScanExchange> scan(new BandScanExchange(exchanges, target, std::move(restore)));
    scan->m_state = State::Pausing;
    scan->m_hold = exchanges.HoldReports();
    // The answers count only once the command that asks for them has left.
    ConfirmationRouter& router = exchanges.Confirmations();
    scan->m_started = router.Expect(Confirmation::ScanStart, target.rxid);
    scan->m_ended = router.Expect(Confirmation::ScanEnd, target.rxid);
    scan->m_startSequence = exchanges.Start(
        target.rxid,
        {{[](DeviceCommands& commands) { commands.SendStopReports(1); }, SCAN_PAUSE_MS},
         scan->BandScanStep(0).Arming(scan->m_started).Arming(scan->m_ended)},
        [scan] {
            // Dropped with the link before the band scan went out: nothing follows.
            if (scan->m_state == State::Pausing) scan->End();
        });
    return scan;
}

SequenceRunner::Step BandScanExchange::BandScanStep(int gapAfterMs) {
    return {[scan = shared_from_this()](DeviceCommands& commands) {
                const Target& target = scan->m_target;
                if (!scan->m_scanSent) {
                    // Points left from before this scan do not count.
                    SharedTablesLock lock;
                    g_linkData.status[target.rxid].historyCount = 0;
                    scan->m_scanSent = true;
                    scan->m_state = State::Scanning;
                }
                commands.SendBandScan(target.rxid, 1, target.step, target.port, 1);
            },
            gapAfterMs};
}

SequenceRunner::Step BandScanExchange::RestoreStep() {
    const Target target = m_target;
    const std::optional<RestoreSet> restore = m_restore;
    return {[target, restore](DeviceCommands& commands) {
                if (restore) commands.SendSetFrequency(target.rxid, restore->value, restore->mode, restore->group, target.port, 1);
            },
            GAP_MS};
}

void BandScanExchange::Finish(std::deque<SequenceRunner::Step> steps) {
    m_state = State::Restoring;
    m_started.reset();
    m_ended.reset();
    // The link keeps the exchange until its last frame has left; the report
    // lists follow when the hold drops then (after the gap), unless another
    // exchange still keeps the reports stopped.
    m_exchanges.Continue(m_target.rxid, std::move(steps), [self = shared_from_this()] { self->End(); });
}

void BandScanExchange::End() {
    m_state = State::Idle;
    m_hold.reset();
}

void BandScanExchange::CollectConfirmations() {
    m_exchanges.Confirmations().Route();
    if (m_state != State::Scanning && m_state != State::Stopping) return;
    if (m_started && m_started->arrived) {
        m_started.reset();
        m_unitScans = true;
        m_untold.started = true;
    }
    if (m_ended && m_ended->arrived) {
        m_untold.ended = true;
        Finish({RestoreStep()});
    }
}

BandScanExchange::Confirmed BandScanExchange::TakeConfirmations() {
    CollectConfirmations();
    return std::exchange(m_untold, Confirmed{});
}

void BandScanExchange::Stop() {
    CollectConfirmations();  // a 'J' already in has ended the scan
    if (m_state != State::Scanning || !m_unitScans) return;
    m_state = State::Stopping;
    // The same command as the start, to the receiver that scans: it ends the scan and answers 'J'.
    m_exchanges.Continue(m_target.rxid, {BandScanStep(GAP_MS)});
}

void BandScanExchange::Close() {
    CollectConfirmations();  // a 'J' already in ends the scan without another command
    switch (m_state) {
    case State::Idle:
    case State::Restoring: return;
    case State::Pausing:
        // The band scan has not gone out and never will; the lists follow the stop.
        Finish({});
        m_exchanges.Cancel(m_startSequence);
        return;
    case State::Scanning:
        // Without the unit's 'F' the command may never have arrived: sent
        // again it would start the scan it is meant to end.
        if (m_unitScans) {
            Finish({BandScanStep(GAP_MS), RestoreStep()});
        } else {
            Finish({RestoreStep()});
        }
        return;
    case State::Stopping: Finish({RestoreStep()}); return;
    }
}
