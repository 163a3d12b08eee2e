#include "scan/SingleBandSetupModel.h"

#include "app/BandCatalog.h"
#include "app/CheckedNumbers.h"
#include "app/CDeviceDatabase.h"
#include "platform/MessageBoxes.h"
#include "platform/UtcMinutes.h"
#include "scan/RfScanModel.h"

#include <algorithm>
#include <cstdio>
#include <cstdlib>

namespace {

constexpr float kLevelLow = -10.0f;
constexpr float kLevelHigh = 90.0f;
// Band limits beyond this are no radio band; the plot is held within it.
constexpr int kMaxPlotMHz = 1000000;

std::string Hex5(int value) {
    char text[16];
    std::snprintf(text, sizeof text, "%05X", static_cast<unsigned>(value) & 0xFFFFFu);
    return text;
}

}  // namespace

SingleBandSetupModel::SingleBandSetupModel(ISweepDialogHost& host, LinkExchanges& exchanges, PlotModel& plot)
    : SweepDialogModel(host, exchanges), m_plot(plot) {}

SingleBandSetupModel::~SingleBandSetupModel() { Close(); }

const std::vector<std::string>& SingleBandSetupModel::StepEntries() {
    static const std::vector<std::string> entries{"250", "200", "150", "100", "50"};
    return entries;
}

float SingleBandSetupModel::PointLevel(int readingA, int readingB) {
    // The larger of the two readings, compared as unsigned numbers.
    const unsigned larger = std::max(static_cast<unsigned>(readingA), static_cast<unsigned>(readingB));
    return RfScanModel::RfLevelDbuv(static_cast<int>(std::min(larger, 255u)));
}

SingleBandSetupModel::RestoreSet SingleBandSetupModel::RestoreSetOf(const ChannelStatus& record) {
    RestoreSet restore;
    restore.mode = record.mode;
    restore.group = record.group;
    restore.channel = record.channel;
    // Mode 1 carries the frequency in kHz, mode 0 the channel number.
    restore.value = Hex5(record.mode == 1 ? record.channelOrKhz : record.channel);
    return restore;
}

std::string SingleBandSetupModel::ElapsedText(std::int64_t seconds) {
    seconds = std::max<std::int64_t>(0, seconds);
    char text[32];
    std::snprintf(text, sizeof text, "%02lld:%02lld", static_cast<long long>(seconds / 60),
                  static_cast<long long>(seconds % 60));
    return text;
}

void SingleBandSetupModel::Initialize() {
    m_bands.clear();
    RecordsetPtr bands = g_database.GetRecordSet("select * from Band1 where NO1>100 order by NO1");
    for (; bands && bands->IsOpen() && !bands->IsEOF(); bands->MoveNext()) m_bands.push_back(bands->GetText("BandID"));
    m_selectedBand = 0;
    m_receivers.clear();
    for (const RfScanModel::Receiver& receiver : RfScanModel::AnsweredReceivers()) {
        m_receivers.push_back({receiver.rxid, receiver.name, false});
    }
    SetTimer(TIMER_TICK, TICK_MS);
    Changed();
}

void SingleBandSetupModel::Close() {
    KillTimer(TIMER_TICK);
    bool resumeReports = DropPendingFrequency();
    if (m_scan && !m_scan->Over()) {
        // The receiver must not stay on its scan: the exchange ends it, sets
        // the receiver back and, after the gap, resumes the reports.
        m_scan->Close();
        resumeReports = false;
    }
    m_scan.reset();
    m_scanning = false;
    if (resumeReports) ResumeReportsAfterQueued();
}

std::optional<int> SingleBandSetupModel::FirstTickedRxid() const {
    for (const ReceiverRow& row : m_receivers) {
        if (row.ticked) return row.rxid;
    }
    return std::nullopt;
}

void SingleBandSetupModel::SetTicked(int row, bool ticked) {
    if (row < 0 || row >= static_cast<int>(m_receivers.size())) return;
    if (!ticked || m_receivers[row].ticked) {
        m_receivers[row].ticked = ticked;
        Changed();
        return;
    }
    for (ReceiverRow& other : m_receivers) other.ticked = false;
    m_receivers[row].ticked = true;
    ShowBandOf(m_receivers[row].rxid);
    Changed();
}

void SingleBandSetupModel::ShowBandOf(int rxid) {
    RecordsetPtr devices = g_database.GetRecordSet("select * from Device1 where ID=?", {rxid});
    std::vector<std::string> bandIds;
    for (; devices && devices->IsOpen() && !devices->IsEOF(); devices->MoveNext()) {
        bandIds.push_back(devices->GetText("BandID"));
    }
    for (const std::string& bandId : bandIds) {
        const auto match = std::find(m_bands.begin(), m_bands.end(), bandId);
        if (match == m_bands.end()) continue;
        m_selectedBand = static_cast<int>(match - m_bands.begin());
        m_from.clear();
        m_to.clear();
        RecordsetPtr edges = g_database.GetRecordSet("select * from Band1 where BandID=?", {bandId});
        for (; edges && edges->IsOpen() && !edges->IsEOF(); edges->MoveNext()) {
            m_from.push_back(edges->GetText("FR1"));
            m_to.push_back(edges->GetText("FR2"));
        }
    }
}

void SingleBandSetupModel::OnStart() {
    if (m_scan && !m_scan->Over()) return;
    // A link that is closing (or down) takes no new exchange: the scan would
    // send nothing, so it is refused as Scan is elsewhere, and Start stays
    // as it was.
    if (!m_exchanges.Accepting()) {
        TellCannotConnect();
        Changed();
        return;
    }
    m_plot.InitBuffers(1);
    const std::optional<int> rxid = FirstTickedRxid();
    if (!rxid || !IsValidRxid(*rxid)) {
        Changed();
        return;
    }
    const BandScanExchange::Target target{*rxid, PortOf(*rxid), std::atoi(StepEntries()[STEP_ENTRY].c_str())};
    // Without a device-table entry the frame would carry port -1: nothing is sent.
    if (target.port < 0) {
        platform::StandardMessageBox("Cannot find device");
        Changed();
        return;
    }
    RestoreSet restore;
    {
        SharedTablesLock lock;
        restore = RestoreSetOf(g_linkData.status[*rxid]);
    }
    m_scan = BandScanExchange::Start(m_exchanges, target, restore);
    m_scanSentSeen = false;
    m_startEnabled = false;
    Changed();
}

void SingleBandSetupModel::OnStop() {
    if (!m_scanning || !m_scan) return;
    m_scan->Stop();
    m_stopEnabled = false;
    Changed();
}

void SingleBandSetupModel::OnPlotSetFrequency(int frequencyKHz) {
    if (frequencyKHz >= 0 && ChooseReceiverFor(frequencyKHz)) StopReportsThenSetFrequency();
}

void SingleBandSetupModel::NoteScanSent() {
    if (!m_scan || !m_scan->ScanSent() || m_scanSentSeen) return;
    m_scanSentSeen = true;
    m_startSeconds = platform::UtcSecondsNow();
    m_started = true;
    m_elapsed = ElapsedText(0);
    Changed();
}

void SingleBandSetupModel::TakeReplies() {
    // The acceptance comes before the points on the wire: taken first, its
    // fresh plot keeps the points that arrived with it in this tick.
    NoteScanSent();
    TheLinkExchanges().Confirmations().Route();
    const BandScanExchange::Confirmed confirmed =
        m_scan ? m_scan->TakeConfirmations() : BandScanExchange::Confirmed{};
    if (confirmed.started) TakeScanStart();
    for (int rxid = 0; rxid < RXID_LIMIT; ++rxid) TakePoints(rxid);
    if (confirmed.ended) TakeScanEnd();
    TakeConfirmations();
}

void SingleBandSetupModel::TakePoints(int rxid) {
    {
        SharedTablesLock lock;
        ChannelStatus& record = g_linkData.status[rxid];
        if (!record.scanPointsReady) return;
        const int count = std::clamp(record.historyCount, 0, HISTORY_LENGTH);
        m_readings.resize(count);
        m_pointFrequencies.resize(count);
        for (int i = 0; i < count; ++i) {
            m_readings[i] = {record.rf1History[i], record.rf2History[i]};
            m_pointFrequencies[i] = record.frequencyHistory[i];
        }
        record.historyCount = 0;
        record.scanPointsReady = 0;
    }
    for (std::size_t i = 0; i < m_readings.size(); ++i) {
        m_plot.AddValue(1, PointLevel(m_readings[i].first, m_readings[i].second),
                        static_cast<float>(m_pointFrequencies[i] * 0.001));
    }
    // Before the first Start there is no start time to count from.
    if (m_started) m_elapsed = ElapsedText(platform::UtcSecondsNow() - m_startSeconds);
    Changed();
}

void SingleBandSetupModel::TakeScanStart() {
    int bandNo = 0;
    {
        SharedTablesLock lock;
        bandNo = g_linkData.status[m_scan->ScanTarget().rxid].bandNo;
    }
    m_scanning = true;
    if (const BandEntry* band = FindBandEntry(bandNo)) {
        m_plot.m_bandLow = ClampedInt(band->FR3, 0, kMaxPlotMHz);
        m_plot.m_bandHigh = ClampedInt(band->FR4, 0, kMaxPlotMHz);
        const int low = ClampedInt(band->FR1, 0, kMaxPlotMHz - 1);
        m_plot.SetRanges(kLevelLow, kLevelHigh, low, std::max(ClampedInt(band->FR2, 0, kMaxPlotMHz), low + 1));
        m_plot.InitBuffers(1);
        m_startEnabled = false;
        m_stopEnabled = true;
    }
    Changed();
}

void SingleBandSetupModel::TakeScanEnd() {
    // The exchange sets the receiver back and resumes the reports after the gap.
    m_scanning = false;
    m_startEnabled = true;
    m_stopEnabled = false;
    Changed();
}

void SingleBandSetupModel::TakeConfirmations() {
    // Only this dialog's own setting is reported; the restore's confirmation
    // and other receivers' are nobody's here. The link resumes the reports.
    if (!TakeAwaitedConfirmation()) return;
    platform::StandardMessageBox("Setting OK.");
}
