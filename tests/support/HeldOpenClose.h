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

namespace testsupport {

inline void HoldTheCloseOpenWithAnUnansweredSet(LinkControl& control, platform::ManualClock& clock) {
    LinkExchanges::Exchange unanswered;
    unanswered.target = 5;
    unanswered.steps = {{[](DeviceCommands& commands) { commands.SendSetName(5, "FIVE  ", 0, 1); }}};
    unanswered.awaited = Confirmation::SettingDone;
    unanswered.answering = {5};
    ASSERT_NE(TheLinkExchanges().Run(std::move(unanswered)), 0u);
    RunLinkFor(clock, 100);
    g_pendingAction = ACTION_DISCONNECT;
    control.OnPendingActionTimer();
    ASSERT_TRUE(control.Closing());
}

}  // namespace testsupport
