/*
 * Gathers the reply decoder tests' helpers. The fixture's Dispatch and DispatchBody wrap a built
 * reply or a raw body into a frame and hand it to the dispatcher. The dispatcher's effects,
 * frames, gaps and trace rows then land in the recorders, which the test compares afterwards.
 */
#pragma once
// Shared by the reply decoder tests: a recorder of the panel effects, and a
// fixture that starts every test from the shared state reset with a dispatcher
// whose frames and gaps are recorded.

#include "app/BandCatalog.h"
#include "app/DeviceTables.h"
#include "link/LinkFlags.h"
#include "link/IPanelEffects.h"
#include "link/ReplyDispatcher.h"
#include "tests/support/LinkTestSupport.h"
#include "tests/support/RecordingTransport.h"
#include "tests/support/ScopedManualClock.h"
#include "tests/support/SharedStateReset.h"
#include "tools/testpeer/ReplyBuilders.h"

#include <gtest/gtest.h>

#include <mutex>
#include <string>
#include <vector>

namespace linktest {

// Each override records one row: UpdateIdLabel(3, 7) gives "UpdateIdLabel 3->7", and
// SetStatusConnected(false) gives "Disconnected". Rows are read and written under one mutex.
class RecordingEffects : public IPanelEffects {
public:
    void RefreshStrip(int rxid) override { Record("RefreshStrip " + std::to_string(rxid)); }
    void RefreshLevels(int rxid) override { Record("RefreshLevels " + std::to_string(rxid)); }
    void RefreshIndicator(int rxid) override { Record("RefreshIndicator " + std::to_string(rxid)); }
    void UpdateNameLabel(int rxid) override { Record("UpdateNameLabel " + std::to_string(rxid)); }
    void ResetMeters(int rxid) override { Record("ResetMeters " + std::to_string(rxid)); }
    void UpdateIdLabel(int oldRxid, int newRxid) override {
        Record("UpdateIdLabel " + std::to_string(oldRxid) + "->" + std::to_string(newRxid));
    }
    void SetStatusConnected(bool connected) override { Record(connected ? "Connected" : "Disconnected"); }
    void StartStatusPollTimer() override { Record("StartPollTimer"); }
    void ShowNotice(const std::string& text) override { Record("Notice " + text); }

    std::vector<std::string> Events() const {
        std::lock_guard lock(m_mutex);
        return m_events;
    }
    std::size_t Count() const {
        std::lock_guard lock(m_mutex);
        return m_events.size();
    }
    void Clear() {
        std::lock_guard lock(m_mutex);
        m_events.clear();
    }

private:
    void Record(std::string event) {
        std::lock_guard lock(m_mutex);
        m_events.push_back(std::move(event));
    }
    mutable std::mutex m_mutex;
    std::vector<std::string> m_events;
};

// Appends a device-table entry with the given id, port and serial id, leaving every other field at
// its default. The serial id is 0 unless given.
inline void AddDevice(int id, int port, int serialId = 0) {
    DeviceEntry entry;
    entry.id = id;
    entry.port = port;
    entry.serialId = serialId;
    AppendDeviceEntry(entry);
}

class ReplyTest : public testing::Test {
protected:

    template <typename Reply>
    void Dispatch(const Reply& reply) {
        dispatcher.DispatchReply(testpeer::BuildFrame(reply));
    }
    void DispatchBody(const std::string& body) { dispatcher.DispatchReply(testpeer::FrameOf(body)); }

    // Frames sent to the unit, in order.
    std::vector<std::string> Sent() const { return transport.Frames(); }

    static ChannelStatus& Record(int rxid) { return g_linkData.status[rxid]; }

    // Declared first, so it is built first and destroyed last. The shared state is reset before
    // the transport, clock and dispatcher are set up, and again after they are gone.
    testsupport::SharedStateReset sharedState;
    testsupport::RecordedCommands transport;
    testsupport::ScopedManualClock manualClock;
    RecordingEffects effects;
    RecordingTraceSink trace;
    // Built after effects, which it is handed by reference, and destroyed before it.
    ReplyDispatcher dispatcher{effects};
};

}  // namespace linktest
