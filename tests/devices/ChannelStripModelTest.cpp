// The strip's state through the refresh operations, and a soak showing that
// it does not grow with the number of level replies.

#include "devices/ChannelStripModel.h"
#include "devices/StripRules.h"
#include "tests/devices/AllocationCounter.h"

#include <gtest/gtest.h>

#include <functional>

namespace {

// An online, answered receiver with group 2 named "A02", channel 7, six RF thresholds (10..60) and
// seven AF thresholds (10..70); each test edits the fixture's copy of it.
StripRecord OnlineRecord() {
    StripRecord record;
    record.online = true;
    record.unitAnswered = true;
    record.model = 1;
    record.volume = 4;
    record.squelch = 3;
    record.mode = 0;
    record.group = 2;
    record.groupName = "A02";
    record.channel = 7;
    record.bandName = "UHF-A";
    record.name = "Vocal";
    record.frequencyKhz = 612375.0f;
    const int rf[] = {10, 20, 30, 40, 50, 60};
    const int af[] = {10, 20, 30, 40, 50, 60, 70};
    std::copy(std::begin(rf), std::end(rf), record.rfThresholds);
    std::copy(std::begin(af), std::end(af), record.afThresholds);
    return record;
}

class StripModel : public ::testing::Test {
protected:
    // The 5 given here is what the first test compares against DefaultStripColour(5) before any
    // Show.
    ChannelStripModel model{5};
    StripRecord record = OnlineRecord();
};

TEST_F(StripModel, ShowsEveryMeterLitUntilFirstShown) {
    // Before the first Show the meters are full: 7 AF cells and 6 RF cells, one per threshold in
    // OnlineRecord.
    EXPECT_EQ(model.View().afCells, 7);
    EXPECT_EQ(model.View().rfCellsA, 6);
    EXPECT_EQ(model.View().colour, DefaultStripColour(5));
}

TEST_F(StripModel, ShowOfAnOfflineReceiverClearsTheStatus) {
    record.online = false;
    model.Show(12, record, std::nullopt);
    const StripView& view = model.View();
    EXPECT_EQ(view.id, "12");
    for (const std::string& text : {view.group, view.channel, view.band, view.squelch, view.volume, view.name,
                                    view.frequency})
        EXPECT_EQ(text, "--");
    // Summing the four cell counts checks that every meter is empty in one expectation, since no
    // count is negative.
    EXPECT_EQ(view.afCells + view.rfCellsA + view.rfCellsB + view.batteryCells, 0);
    EXPECT_FALSE(view.onlineOn);
}

TEST_F(StripModel, ShowOfAnOnlineReceiverRefreshesAllWithItsStoredColour) {
    model.Show(12, record, MakeColorRef(1, 2, 3));
    const StripView& view = model.View();
    EXPECT_EQ(view.group, "A02");  // whole after a full refresh
    EXPECT_EQ(view.channel, "7");
    EXPECT_EQ(view.band, "UHF-A");
    // These texts come from squelch 3 and volume 4 as set in OnlineRecord.
    EXPECT_EQ(view.squelch, "15dB");
    EXPECT_EQ(view.volume, "6dB");
    EXPECT_EQ(view.name, "Vocal");
    EXPECT_EQ(view.frequency, "612.375");
    EXPECT_TRUE(view.onlineOn);
    EXPECT_EQ(view.colour, MakeColorRef(1, 2, 3));
}

TEST_F(StripModel, LevelRefreshFillsMetersAndShortensTheGroup) {
    model.Show(12, record, std::nullopt);
    record.rf1Level = 30;
    record.rf2Level = 5;
    record.afLevel = 70;
    record.battery = 3;
    record.antennaA = true;
    // RefreshLevels returns true when the view changed; the second call with the same record
    // returns false.
    EXPECT_TRUE(model.RefreshLevels(record, record));
    const StripView& view = model.View();
    EXPECT_EQ(view.group, "02");
    // rf1Level 30 reaches thresholds 10, 20 and 30, giving 3 cells; rf2Level 5 is below the first
    // threshold, giving 0; afLevel 70 reaches all seven AF thresholds.
    EXPECT_EQ(view.rfCellsA, 3);
    EXPECT_EQ(view.rfCellsB, 0);
    EXPECT_EQ(view.afCells, 7);
    EXPECT_EQ(view.batteryCells, 3);
    EXPECT_TRUE(view.antennaAGreen);
    EXPECT_FALSE(view.antennaBGreen);
    EXPECT_EQ(view.volume, "6dB");  // only a full refresh sets the volume
    EXPECT_FALSE(model.RefreshLevels(record, record));  // nothing changed
}

TEST_F(StripModel, GuardsAgainstValuesPastTheMetersAndGroups) {
    model.Show(12, record, std::nullopt);
    record.battery = 9;
    record.group = 40;
    model.RefreshLevels(record, record);
    // Battery 9 is capped at 4 cells. Group 40 here, and group 0 through a full refresh, both show
    // "--" rather than a name.
    EXPECT_EQ(model.View().batteryCells, 4);
    EXPECT_EQ(model.View().group, "--");
    record.group = 0;
    model.RefreshAll(12, record);
    EXPECT_EQ(model.View().group, "--");
}

struct FlashCase {
    bool alarm;
    int bars;
    bool flashing;
};

TEST_F(StripModel, BatteryLabelFlashesOnAnAlarmWithOneBarOrNone) {
    model.Show(12, record, std::nullopt);
    // The cases run in order on one model, so each checks a change from the state the previous
    // case left; the second {true, 1} shows flashing starts again after it was turned off.
    const FlashCase cases[] = {{true, 1, true}, {true, 0, true}, {true, 2, false}, {false, 1, false},
                               {true, 1, true}, {false, 0, false}};
    for (const FlashCase& c : cases) {
        record.batteryAlarm = c.alarm;
        record.battery = c.bars;
        model.RefreshLevels(record, record);
        EXPECT_EQ(model.View().batteryFlashing, c.flashing) << c.alarm << " " << c.bars;
    }
    record.batteryAlarm = true;
    record.battery = 1;
    model.RefreshLevels(record, record);
    // ResetMeters stops the flashing even though the alarm is still set with one bar.
    model.ResetMeters(record);
    EXPECT_FALSE(model.View().batteryFlashing);
}

TEST_F(StripModel, DirectFrequencyModeShowsNoGroupOrChannel) {
    record.mode = 1;
    model.Show(12, record, std::nullopt);
    EXPECT_EQ(model.View().group, "--");
    EXPECT_EQ(model.View().channel, "--");
    EXPECT_EQ(model.View().frequency, "612.375");
}

TEST_F(StripModel, VolumeVisibilityFollowsTheModelOnceTheUnitAnswered) {
    // Before the unit has answered, the volume is shown whatever the model; once it has answered,
    // model 0 hides it and model 1 shows it again.
    record.model = 0;
    record.unitAnswered = false;
    model.Show(12, record, std::nullopt);
    EXPECT_TRUE(model.View().volumeShown);
    record.unitAnswered = true;
    model.RefreshAll(12, record);
    EXPECT_FALSE(model.View().volumeShown);
    EXPECT_EQ(model.View().volume, "0dB");
    record.model = 1;
    model.RefreshAll(12, record);
    EXPECT_TRUE(model.View().volumeShown);
}

TEST_F(StripModel, ResetMetersKeepsTextsAndShowsTheOnlineFlag) {
    model.Show(12, record, std::nullopt);
    record.rxLock = 1;
    record.warning = true;
    model.RefreshAll(12, record);
    EXPECT_TRUE(model.View().lockOn);
    record.online = false;
    model.ResetMeters(record);
    EXPECT_FALSE(model.View().lockOn);
    EXPECT_FALSE(model.View().warningOn);
    EXPECT_FALSE(model.View().onlineOn);
    EXPECT_EQ(model.View().name, "Vocal");
}

TEST_F(StripModel, RefreshesReadWhileTheLinkIsDownLightNothing) {
    record.rf1Level = record.rf2Level = record.afLevel = 65;
    record.battery = 3;
    record.antennaA = record.antennaB = record.warning = true;
    record.rxLock = 1;
    // The down copy keeps every lit level and flag and only marks the link down and the receiver
    // offline, so what clears the meters is the link state, not the values.
    StripRecord down = record;
    down.linkUp = false;
    down.online = false;
    const struct {
        const char* what;
        std::function<void()> refresh;
    } cases[] = {
        {"levels", [&] { model.RefreshLevels(down, down); }},
        {"full", [&] { model.RefreshAll(5, down); }},
        {"full, then levels", [&] {
             model.RefreshAll(5, down);
             model.RefreshLevels(down, down);
         }},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        // Each case first lights the strip with the up record and asserts it is lit, so any
        // clearing seen afterwards comes from that case's refresh alone.
        model.Show(5, record, std::nullopt);
        model.RefreshLevels(record, record);
        ASSERT_GT(model.View().afCells, 0);
        ASSERT_TRUE(model.View().antennaAGreen);
        c.refresh();
        const StripView& view = model.View();
        EXPECT_EQ(view.afCells + view.batteryCells + view.rfCellsA + view.rfCellsB, 0);
        EXPECT_FALSE(view.antennaAGreen || view.antennaBGreen || view.batteryFlashing);
        EXPECT_FALSE(view.warningOn || view.lockOn || view.onlineOn);
        EXPECT_EQ(view.name, "Vocal");  // the texts stay as they were
    }
}

TEST_F(StripModel, MemoryDoesNotGrowWithLevelReplies) {
    model.Show(12, record, std::nullopt);
    // The warm-up lets any allocation made on a first refresh happen before the snapshot is taken.
    const int warmUp = 1000;
    const int replies = 400000;
    for (int i = 0; i < warmUp; ++i) {
        record.rf1Level = i % 80;
        model.RefreshLevels(record, record);
    }
    // The counters are process-wide because the allocation functions are replaced, so this counts
    // everything the refreshes allocate.
    const testsupport::AllocationCount before = testsupport::CurrentAllocations();
    for (int i = 0; i < replies; ++i) {
        record.rf1Level = i % 80;
        record.afLevel = (i * 7) % 90;
        record.battery = i % 5;
        record.antennaA = (i % 3) == 0;
        model.RefreshLevels(record, record);
    }
    const testsupport::AllocationCount after = testsupport::CurrentAllocations();
    // Whatever a refresh allocates, it frees again: nothing is kept per reply.
    EXPECT_EQ(after.liveBlocks, before.liveBlocks);
    // The block count must match exactly; the byte count may fall but must not rise.
    EXPECT_LE(after.liveBytes, before.liveBytes);
    // This shows the replies really were applied: the last one set rf1Level to 399999 % 80 = 79.
    EXPECT_EQ(model.View().rfCellsA, RfCellCount(record.rf1Level, record.rfThresholds));
}

}  // namespace
