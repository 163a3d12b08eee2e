// The bands the test peer reports must exist in the program's default
// database, or the program shows no band, group or band edges for them.

#include "app/BandCatalog.h"
#include "app/CDeviceDatabase.h"
#include "tests/support/MessageBoxRecorder.h"
#include "tests/support/SharedStateReset.h"
#include "tests/support/TempDatabase.h"
#include "tools/testpeer/SimulatedReceivers.h"

#include <gtest/gtest.h>

namespace {

using testpeer::SimulatedReceivers;

TEST(PeerBandTest, ReportsABandOfTheDefaultDatabaseThatHoldsItsFrequency) {
    testsupport::SharedStateReset sharedState;
    testsupport::MessageBoxRecorder recorder;
    testsupport::TempDatabase file;
    file.AddDefaultCatalogue();
    ASSERT_TRUE(file.OpenAsProgramDatabase());
    LoadBandCatalog();

    for (int rxid : {0, 17, 63}) {
        const testpeer::StatusReply status = SimulatedReceivers::StatusOf(rxid);
        ASSERT_NE(FindBandEntry(status.bandNo), nullptr) << "band " << status.bandNo;
        EXPECT_GT(status.bandNo, 100) << "the Single Band Setup offers only bands above 100";
        EXPECT_TRUE(FrequencyInBand(status.bandNo, status.channelOrKhz / 1000.0)) << status.channelOrKhz;
        EXPECT_EQ(SimulatedReceivers::LevelsAt(rxid, 1.0).bandNo, status.bandNo);
    }
    EXPECT_TRUE(recorder.Boxes().empty());
}

}  // namespace
