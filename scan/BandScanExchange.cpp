#include "scan/BandScanExchange.h"

#include "app/DeviceTables.h"
#include "link/DeviceCommands.h"
#include "link/LinkExchanges.h"
#include "link/LinkFlags.h"

namespace {

// Band scans whose reports are still stopped; the flag drops with the last.
int g_scansHoldingReports = 0;

void HoldReports() {
    ++g_scansHoldingReports;
    g_settingsBusy = true;
}

void ReleaseReports() {
    if (g_scansHoldingReports > 0 && --g_scansHoldingReports == 0) g_settingsBusy = false;
}

}  // namespace

BandScanExchange::BandScanExchange(DeviceCommands& commands, const Target& target, std::optional<RestoreSet> restore)
    : m_commands(commands), m_target(target), m_restore(std::move(restore)) {}

std::shared_ptr<BandScanExchange> BandScanExchange::Start(DeviceCommands& commands, const Target& target,
                                                          std::optional<RestoreSet> restore) {
    std::shared_ptr<BandScanExchange> scan(new BandScanExchange(commands, target, std::move(restore)));
    scan->m_state = State::Pausing;
    scan->m_holding = true;
    HoldReports();
    scan->m_startSequence = TheLinkExchanges().Runner().Start(
        target.rxid, {{[&commands] { commands.SendStopReports(1); }, SCAN_PAUSE_MS}, scan->BandScanStep(0)}, [scan] {
            // Dropped with the link before the band scan went out: nothing follows.
            if (scan->m_state == State::Pausing) scan->End();
        });
    return scan;
}

SequenceRunner::Step BandScanExchange::BandScanStep(int gapAfterMs) {
    return {[scan = shared_from_this()] {
                const Target& target = scan->m_target;
                if (!scan->m_scanSent) {
                    // Points left from before this scan do not count, and
                    // neither do answers to an earlier one.
                    {
                        SharedTablesLock lock;
                        g_linkData.status[target.rxid].historyCount = 0;
                    }
                    ConfirmationRouter& router = TheLinkExchanges().Confirmations();
                    scan->m_started = router.Expect(Confirmation::ScanStart, target.rxid);
                    scan->m_ended = router.Expect(Confirmation::ScanEnd, target.rxid);
                    scan->m_scanSent = true;
                    scan->m_state = State::Scanning;
                }
                scan->m_commands.SendBandScan(target.rxid, 1, target.step, target.port, 1);
            },
            gapAfterMs};
}

SequenceRunner::Step BandScanExchange::RestoreStep() {
    DeviceCommands& commands = m_commands;
    const Target target = m_target;
    const std::optional<RestoreSet> restore = m_restore;
    return {[&commands, target, restore] {
                if (restore) commands.SendSetFrequency(target.rxid, restore->value, restore->mode, restore->group, target.port, 1);
            },
            GAP_MS};
}

SequenceRunner::Step BandScanExchange::ListsStep() {
    DeviceCommands& commands = m_commands;
    return {[&commands] { commands.SendActivePortLists(); }, 0};
}

void BandScanExchange::Finish(std::deque<SequenceRunner::Step> steps) {
    m_state = State::Restoring;
    m_started.reset();
    m_ended.reset();
    // The runner keeps the exchange until its last frame has left.
    TheLinkExchanges().Runner().Start(m_target.rxid, std::move(steps), [self = shared_from_this()] { self->End(); });
}

void BandScanExchange::End() {
    m_state = State::Idle;
    if (m_holding) ReleaseReports();
    m_holding = false;
}

BandScanExchange::Confirmed BandScanExchange::TakeConfirmations() {
    Confirmed confirmed;
    if (m_state != State::Scanning && m_state != State::Stopping) return confirmed;
    if (m_started && m_started->arrived) {
        m_started.reset();
        confirmed.started = true;
    }
    if (m_ended && m_ended->arrived) {
        confirmed.ended = true;
        Finish({RestoreStep(), ListsStep()});
    }
    return confirmed;
}

void BandScanExchange::Stop() {
    if (m_state != State::Scanning) return;
    m_state = State::Stopping;
    // The same command as the start, to the receiver that scans: it ends the scan and answers 'J'.
    TheLinkExchanges().Runner().Start(m_target.rxid, {BandScanStep(GAP_MS)});
}

void BandScanExchange::Close() {
    TheLinkExchanges().Confirmations().Route();
    TakeConfirmations();  // a 'J' already in ends the scan without another command
    switch (m_state) {
    case State::Idle:
    case State::Restoring: return;
    case State::Pausing:
        // The band scan has not gone out and never will; the lists follow the stop.
        Finish({ListsStep()});
        TheLinkExchanges().Runner().Cancel(m_startSequence);
        return;
    case State::Scanning: Finish({BandScanStep(GAP_MS), RestoreStep(), ListsStep()}); return;
    case State::Stopping: Finish({RestoreStep(), ListsStep()}); return;
    }
}
