// The panel's own receive thread and decoder against the test peer over
// loopback: the peer streams status and levels for a few receivers, and their
// strips show them.

#include "app/CDeviceDatabase.h"
#include "app/DeviceTables.h"
#include "devices/CDevicePanelDlg.h"
#include "link/LinkFlags.h"
#include "link/LinkGlobals.h"
#include "tests/support/LoopbackAddresses.h"
#include "tests/support/DatabaseRows.h"
#include "tests/support/EventLoop.h"
#include "tests/support/MessageBoxRecorder.h"
#include "tests/support/SharedStateReset.h"
#include "tests/support/TempDatabase.h"
#include "tools/testpeer/TestPeer.h"

#include <gtest/gtest.h>

namespace {

TEST(PanelPeer, StreamedLevelsReachTheStrips) {
    testsupport::SharedStateReset sharedState;
    testsupport::TempDatabase file;
    testsupport::MessageBoxRecorder boxes;
    // The strips show RXIDs 2, 5 and 9 in order, and the names are left empty so that the names
    // streamed by the peer can be seen.
    testsupport::DatabaseRows(file.path()).Devices({{1, 2, ""}, {2, 5, ""}, {3, 9, ""}});
    ASSERT_TRUE(file.OpenAsProgramDatabase());

    testpeer::TestPeer peer;
    testpeer::TestPeer::Options options;
    options.address = linktest::PeerAddress();
    // Port 0 lets the peer take a free port. The program is then pointed at that same port number.
    options.port = 0;
    std::string error;
    ASSERT_TRUE(peer.Start(options, &error)) << error;
    SetLinkBindAddress(linktest::ProgramAddress());
    g_udpPort = peer.Port();
    SetTargetIp(linktest::PeerAddress());
    // The peer sends to the program's address on the same port.
    ASSERT_TRUE(peer.SetProgramEndpoint(linktest::ProgramAddress(), peer.Port()));

    QWidget host;
    {
        CDevicePanelDlg panel(&host);
        panel.Link().ReceiveThread().Start();
        // The test waits for the socket to bind before anything is sent, so that no early datagram
        // is lost.
        ASSERT_TRUE(panel.Link().ReceiveThread().WaitUntilBound(testsupport::kFailSafeMs));
        g_linkUp = true;

        const int rxids[] = {2, 5, 9};
        for (int k = 0; k < 3; ++k) {
            testpeer::StatusReply status;
            status.rxid = rxids[k];
            status.name = "Mic-0" + std::to_string(k);
            // These are six RF thresholds and seven AF thresholds. They are the steps that the
            // level cells counted below are taken against.
            status.rfThresholds = {10, 20, 30, 40, 50, 60};
            status.afThresholds = {10, 20, 30, 40, 50, 60, 70};
            ASSERT_TRUE(peer.Send(status));
        }
        for (int round = 0; round < 20; ++round) {
            for (int k = 0; k < 3; ++k) {
                testpeer::LevelReply levels;
                levels.rxid = rxids[k];
                // Round 19 is odd, so the last levels are 11, 21 and 31. These pass one, two and
                // three RF thresholds, giving rfCellsA of k+1. AF 25 passes 10 and 20, giving 2
                // cells.
                levels.rf1Level = 10 * (k + 1) + round % 2;  // ends on 10, 20, 30 plus one
                levels.afLevel = 25;
                levels.battery = k + 1;
                levels.antennaA = 1;
                ASSERT_TRUE(peer.Send(levels));
            }
        }
        // Datagrams arrive over time, so the test polls until every strip shows its final levels,
        // battery and online state.
        const bool shown = testsupport::PumpUntil([&] {
            for (int k = 0; k < 3; ++k) {
                const StripView& view = g_channelStrips[k]->View();
                if (view.rfCellsA != k + 1 || view.batteryCells != k + 1 || !view.onlineOn) return false;
            }
            return true;
        });
        EXPECT_TRUE(shown);
        for (int k = 0; k < 3; ++k) {
            EXPECT_EQ(g_channelStrips[k]->View().name, "Mic-0" + std::to_string(k)) << "strip " << k;
            EXPECT_EQ(g_channelStrips[k]->View().afCells, 2) << "strip " << k;
            EXPECT_TRUE(g_channelStrips[k]->View().antennaAGreen) << "strip " << k;
        }
        // The link is marked down before the thread is stopped. StopReceiveThread reports whether
        // the thread ended within the fail-safe time.
        g_linkUp = false;
        EXPECT_TRUE(panel.StopReceiveThread(std::chrono::milliseconds(testsupport::kFailSafeMs)));
    }
    // The peer is stopped only after the panel and its receive thread are gone.
    peer.Stop();
}

}  // namespace
