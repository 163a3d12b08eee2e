// Add Device while linked, against the test peer over loopback: the new
// receiver is asked for its status at once and, when it answers, counts as
// answered in the device table.

#include "devices/AddDeviceModel.h"
#include "tests/support/PeerLinkFixture.h"

namespace {

class AddDeviceEndToEndTest : public linktest::PeerLinkFixture {
protected:
    void SetUp() override {
        PeerLinkFixture::SetUp();
        m_peer.SetResponder('D', [](const std::string& query) {
            testpeer::StatusReply status;
            status.rxid = std::atoi(query.substr(4, 2).c_str());
            status.name = "Added9";  // six bytes, as on the wire
            return std::vector<std::string>{testpeer::BuildFrame(status)};
        });
    }

    static bool UnitAnswered() {
        SharedTablesLock lock;
        return g_sweepSettings.unitAnswered != 0;
    }
};

TEST_F(AddDeviceEndToEndTest, AReceiverAddedWhileLinkedIsAskedOnceAndAnswers) {
    Connect();
    ASSERT_TRUE(g_linkUp);
    ASSERT_TRUE(testsupport::PumpUntil(UnitAnswered, kWaitMs));
    // The hello's answer hands the poll's first round to the UI thread: it
    // has run (with nobody to ask) before the receiver is added.
    ASSERT_TRUE(testsupport::PumpUntil([] { return g_pollInProgress.load(); }, kWaitMs));
    testsupport::PumpPending();

    const AddDeviceResult result = AddDevice({9, 1, 1});
    EXPECT_TRUE(result.inserted);
    EXPECT_TRUE(result.appended);
    ASSERT_TRUE(testsupport::PumpUntil([] { return Answered(9); }, kWaitMs));
    // The peer answers before it records what it heard.
    ASSERT_TRUE(testsupport::PumpUntil([&] { return Received(BuildStatusQueryFrame(9, 1)) > 0; }, kWaitMs));
    EXPECT_EQ(Received(BuildStatusQueryFrame(9, 1)), 1);
    {
        SharedTablesLock lock;
        EXPECT_EQ(g_deviceCount, 1);
        EXPECT_EQ(g_linkData.status[9].name, "Added9");
    }
    EXPECT_TRUE(m_boxes.Boxes().empty());
}

}  // namespace
