/*
 * Implements the recorder against the shared tables: every read or write of g_linkData.status and
 * g_deviceTable happens inside a SharedTablesLock. Tick copies the samples into m_pending under
 * the lock and converts and plots them only after the lock is released.
 */
#include "scan/RfScanModel.h"

#include "app/DeviceTables.h"
#include "platform/UtcMinutes.h"

#include <algorithm>

namespace {

constexpr double kVoltsPerStep = 0.012941176470588234;  // 3.3 V over 255 steps
constexpr int kMaxSquelchSetting = 10;

}  // namespace

RfScanModel::~RfScanModel() {
    // The destructor clears the flag only when a recording is running; it first follows a move, so
    // the flag is cleared at the receiver's current RXID.
    if (!m_recorded) return;
    {
        SharedTablesLock lock;
        FollowMove();
    }
    ClearRecording(*m_recorded);
}

std::vector<RfScanModel::Receiver> RfScanModel::AnsweredReceivers() {
    std::vector<Receiver> rows;
    SharedTablesLock lock;
    // The count is clamped, so a bad g_deviceCount never reads outside the table.
    const int count = std::clamp(g_deviceCount, 0, DEVICE_TABLE_SIZE);
    for (int i = 0; i < count; ++i) {
        if (g_deviceTable[i].answered) rows.push_back({g_deviceTable[i].id, g_deviceTable[i].name});
    }
    return rows;
}

float RfScanModel::RfLevelDbuv(int raw) {
    // Example: raw 100 gives 1.294 V and 39.7 dBuV; raw values up to 38 clamp to 0.5 V and give 0,
    // and 194 or more clamp to 2.5 V and give 100.
    const double volts = std::clamp(raw * kVoltsPerStep, 0.5, 2.5);
    return static_cast<float>((volts - 0.5) * 50.0);
}

float RfScanModel::SquelchValue(int setting, float rfB) {
    if (setting < 0 || setting > kMaxSquelchSetting) return rfB;
    // Settings 0 to 10 plot from 0 to 50, in steps of 5.
    return static_cast<float>(5 * setting);
}

void RfScanModel::ClearRecording(int rxid) {
    if (!IsValidRxid(rxid)) return;
    SharedTablesLock lock;
    g_linkData.status[rxid].recording = 0;
    g_linkData.status[rxid].historyCount = 0;
}

void RfScanModel::Start(std::optional<int> firstTicked) {
    // The plot is emptied and every flag cleared even when nothing is ticked, so Start with no
    // receiver leaves nothing recording.
    m_plot.InitBuffers(1);
    {
        SharedTablesLock lock;
        for (ChannelStatus& record : g_linkData.status) record.recording = 0;
    }
    m_recorded.reset();
    m_recordedSerial.reset();
    if (!firstTicked || !IsValidRxid(*firstTicked)) return;
    {
        SharedTablesLock lock;
        g_linkData.status[*firstTicked].recording = 1;
        g_linkData.status[*firstTicked].historyCount = 0;
        const int index = FindDeviceEntry(*firstTicked);
        // The serial is kept only when the RXID has a table entry; without one the recording
        // cannot follow a move.
        if (index >= 0) m_recordedSerial = g_deviceTable[index].serialId;
    }
    m_recorded = firstTicked;
    m_plot.InitBuffers(1);
    m_plot.SetDisplayMode(PlotModel::kTrends);
    m_startSeconds = platform::UtcSecondsNow();
}

void RfScanModel::FollowMove() {
    if (!m_recordedSerial) return;
    const int count = std::clamp(g_deviceCount, 0, DEVICE_TABLE_SIZE);
    for (int i = 0; i < count; ++i) {
        const DeviceEntry& entry = g_deviceTable[i];
        // The first entry with the same serial under a different valid RXID decides the matter: it
        // is taken only if its recording flag is set, and the search ends either way.
        if (entry.serialId != *m_recordedSerial || !IsValidRxid(entry.id) || entry.id == *m_recorded) continue;
        // The recording flag went with the receiver's record.
        if (g_linkData.status[entry.id].recording) m_recorded = entry.id;
        return;
    }
}

RfScanModel::TickResult RfScanModel::Tick() {
    TickResult result;
    if (!m_recorded) return result;
    int squelch = 0;
    {
        SharedTablesLock lock;
        FollowMove();
        ChannelStatus& record = g_linkData.status[*m_recorded];
        // These early returns leave historyCount untouched and report nothing drained.
        if (!record.recording || !record.online || record.historyCount <= 0) return result;
        const int count = std::min(record.historyCount, HISTORY_LENGTH);
        m_pending.resize(count);
        for (int j = 0; j < count; ++j) m_pending[j] = {record.rf1History[j], record.rf2History[j]};
        squelch = record.squelch;
        // historyCount is reset while the lock is still held, so the receive thread refills the
        // history from 0 after this drain.
        record.historyCount = 0;
    }
    for (const Sample& sample : m_pending) {
        const float rfA = RfLevelDbuv(sample.rf1);
        const float rfB = RfLevelDbuv(sample.rf2);
        m_plot.AddValue(1, rfA, 0.0f);
        m_plot.AddValue(2, rfB, 0.0f);
        // The squelch read in this tick applies to every sample drained in it.
        m_plot.AddValue(3, SquelchValue(squelch, rfB), 0.0f);
    }
    // A wall clock set back must not give a negative time axis.
    m_elapsedSeconds = static_cast<int>(std::max<std::int64_t>(0, platform::UtcSecondsNow() - m_startSeconds));
    result.drained = true;
    // Only series 0's count is compared with the plot's capacity.
    result.full = m_plot.m_historyCount[0] >= m_plot.m_historyCapacity;
    return result;
}

std::optional<int> RfScanModel::Stop() {
    if (!m_recorded) return std::nullopt;
    {
        SharedTablesLock lock;
        FollowMove();
    }
    ClearRecording(*m_recorded);
    m_recorded.reset();
    const int n = m_plot.m_historyCount[0];
    // The recorded history is shown on a fixed -10 to 90 level range against 0 to the elapsed
    // seconds, with the window covering all n samples.
    m_plot.SetRanges(-10.0f, 90.0f, 0, m_elapsedSeconds);
    m_plot.m_historyAxis = true;
    m_plot.SetDisplayMode(PlotModel::kHistory);
    m_plot.SetIndexWindow(0, n);
    return n;
}
