// Which ticket a confirmation goes to: only one armed by a frame that had left
// when the confirmation was raised, and of those the newest; the older ones
// it also answers are superseded. Other receivers and other kinds keep waiting.

#include "link/ConfirmationRouter.h"
#include "link/DeviceCommands.h"
#include "tests/support/RecordingTransport.h"
#include "tests/support/SharedStateReset.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <optional>
#include <string>

namespace {

enum class State { Open, Arrived, Superseded };

std::string Name(State state) {
    switch (state) {
        case State::Open: return "open";
        case State::Arrived: return "arrived";
        case State::Superseded: return "superseded";
    }
    return "?";
}

State StateOf(const ConfirmationRouter::Ticket& ticket) {
    if (ticket.arrived) return State::Arrived;
    return ticket.superseded ? State::Superseded : State::Open;
}

class ConfirmationRouterTest : public testing::Test {
protected:
    // The unit raises its answer once this many frames have left the wire
    // (the recording transport counts every frame as left at once).
    void FramesLeft(std::uint64_t count) {
        while (m_sent.Frames().size() < count) TheCommandService().SendStopReports(1);
    }

    testsupport::SharedStateReset m_sharedState;
    testsupport::RecordedCommands m_sent;
};

TEST_F(ConfirmationRouterTest, TheNewestTicketWhoseFrameHadLeftTakesTheAnswerAndSupersedesTheOlderOnes) {
    const struct {
        const char* what;
        std::uint64_t olderFrame;
        std::optional<std::uint64_t> newerFrame;  // none: not armed yet
        std::uint64_t framesLeft;                 // when the 'H' is raised
        State older, newer;
    } cases[] = {
        {"raised before either frame left", 2, 4, 1, State::Open, State::Open},
        {"raised after the older one's frame only", 2, 4, 3, State::Arrived, State::Open},
        {"raised after both frames left", 2, 4, 4, State::Superseded, State::Arrived},
        {"raised long after both", 2, 4, 9, State::Superseded, State::Arrived},
        {"both armed by one frame", 2, 2, 2, State::Superseded, State::Arrived},
        {"the newer not armed yet", 2, std::nullopt, 9, State::Arrived, State::Open},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        testsupport::ResetSharedState();
        m_sent.Clear();
        ConfirmationRouter router;
        router.Reset();
        const ConfirmationRouter::TicketPtr older = router.Expect(Confirmation::SettingDone, 3);
        const ConfirmationRouter::TicketPtr newer = router.Expect(Confirmation::SettingDone, 3);
        const ConfirmationRouter::TicketPtr otherReceiver = router.Expect(Confirmation::SettingDone, 4);
        const ConfirmationRouter::TicketPtr otherKind = router.Expect(Confirmation::Sync, 3);
        ConfirmationRouter::Arm(*older, c.olderFrame);
        if (c.newerFrame) ConfirmationRouter::Arm(*newer, *c.newerFrame);
        ConfirmationRouter::Arm(*otherReceiver, 0);
        ConfirmationRouter::Arm(*otherKind, 0);

        FramesLeft(c.framesLeft);
        RaiseConfirmation(Confirmation::SettingDone, 3);
        router.Route();
        EXPECT_EQ(Name(StateOf(*older)), Name(c.older));
        EXPECT_EQ(Name(StateOf(*newer)), Name(c.newer));
        EXPECT_EQ(Name(StateOf(*otherReceiver)), Name(State::Open));
        EXPECT_EQ(Name(StateOf(*otherKind)), Name(State::Open));

        // A ticket left open still takes the next answer raised after its frame left.
        if (StateOf(*newer) == State::Open && c.newerFrame) {
            FramesLeft(*c.newerFrame);
            RaiseConfirmation(Confirmation::SettingDone, 3);
            router.Route();
            EXPECT_EQ(Name(StateOf(*newer)), Name(State::Arrived));
        }
    }
}

}  // namespace
