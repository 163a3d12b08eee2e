#pragma once
// A link's close held open: a setting to receiver 5 that nobody answers is
// running when Disconnect is pressed, so the close waits for its answer and
// anything pressed meanwhile meets a link that is closing.

#include "app/PendingAction.h"
#include "link/LinkControl.h"
#include "link/LinkExchanges.h"
#include "platform/Clock.h"
#include "tests/support/LinkTicks.h"

#include <gtest/gtest.h>

#include <string>

namespace testsupport {

// A name setting of the receiver that awaits its 'H'; nothing answers it
// unless the test does.
inline void RunAnUnansweredSet(int rxid, const std::string& paddedName, int port) {
    LinkExchanges::Exchange unanswered;
    unanswered.target = rxid;
    unanswered.steps = {{[rxid, paddedName, port](DeviceCommands& commands) {
        commands.SendSetName(rxid, paddedName, port, 1);
    }}};
    unanswered.awaited = Confirmation::SettingDone;
    unanswered.answering = {rxid};
    ASSERT_NE(TheLinkExchanges().Run(std::move(unanswered)), 0u);
}

inline void HoldTheCloseOpenWithAnUnansweredSet(LinkControl& control, platform::ManualClock& clock) {
    ASSERT_NO_FATAL_FAILURE(RunAnUnansweredSet(5, "FIVE  ", 0));
    RunLinkFor(clock, 100);
    g_pendingAction = ACTION_DISCONNECT;
    control.OnPendingActionTimer();
    ASSERT_TRUE(control.Closing());
}

}  // namespace testsupport
