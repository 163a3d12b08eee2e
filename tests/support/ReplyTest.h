#pragma once
// The reply decoder tests' fixture: every test starts from the shared state
// reset with a dispatcher whose frames, gaps, effects and trace rows are
// recorded on a manual clock.

#include "app/BandCatalog.h"
#include "app/DeviceTables.h"
#include "link/LinkFlags.h"
#include "link/ReplyDispatcher.h"
#include "tests/support/AddDevice.h"
#include "tests/support/RecordingEffects.h"
#include "tests/support/RecordingTraceSink.h"
#include "tests/support/RecordingTransport.h"
#include "tests/support/ScopedManualClock.h"
#include "tests/support/SharedStateReset.h"
#include "tools/testpeer/ReplyBuilders.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace linktest {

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

    testsupport::SharedStateReset sharedState;
    testsupport::RecordedCommands transport;
    testsupport::ScopedManualClock manualClock;
    RecordingEffects effects;
    RecordingTraceSink trace;
    ReplyDispatcher dispatcher{effects};
};

}  // namespace linktest
