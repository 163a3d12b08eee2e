/*
 * Checks the table that maps action codes to dialog runners. Run answers IDCANCEL for a code with
 * no runner. A ScopedDialogRunner puts back whatever entry it replaced, or none. A runner may
 * unregister its own code while Run is calling it.
 */
#include "app/DialogTable.h"
#include "app/PendingAction.h"
#include "platform/PlatformConstants.h"

#include <gtest/gtest.h>

#include <vector>

namespace {

TEST(DialogTable, RunsTheRegisteredDialogAndNothingForAnUnregisteredCode) {
    DialogTable table;
    // A new table has no entries, so Run calls nothing and falls back to IDCANCEL.
    EXPECT_EQ(table.Run(ACTION_ADD_DEVICE, nullptr), IDCANCEL);

    std::vector<int> ranCodes;
    table.Register(ACTION_ADD_DEVICE, [&](QWidget*) {
        ranCodes.push_back(ACTION_ADD_DEVICE);
        return IDOK;
    });

    EXPECT_EQ(table.Run(ACTION_ADD_DEVICE, nullptr), IDOK);
    EXPECT_EQ(table.Run(ACTION_DEVICE_SETTING, nullptr), IDCANCEL);
    // Only the registered runner ran, and only once; running the unregistered code left ranCodes
    // untouched.
    EXPECT_EQ(ranCodes, std::vector<int>{ACTION_ADD_DEVICE});
    EXPECT_TRUE(table.IsRegistered(ACTION_ADD_DEVICE));
    EXPECT_FALSE(table.IsRegistered(ACTION_DEVICE_SETTING));

    table.Unregister(ACTION_ADD_DEVICE);
    EXPECT_FALSE(table.IsRegistered(ACTION_ADD_DEVICE));
}

TEST(DialogTable, ScopedRunnerPutsThePreviousEntryBack) {
    TheDialogTable().Register(ACTION_RF_SCAN, [](QWidget*) { return IDOK; });
    {
        ScopedDialogRunner scripted(ACTION_RF_SCAN, [](QWidget*) { return IDCANCEL; });
        // While the scoped runner lives, it shadows the IDOK entry registered before it.
        EXPECT_EQ(TheDialogTable().Run(ACTION_RF_SCAN, nullptr), IDCANCEL);
    }
    EXPECT_EQ(TheDialogTable().Run(ACTION_RF_SCAN, nullptr), IDOK);
    TheDialogTable().Unregister(ACTION_RF_SCAN);
    {
        ScopedDialogRunner scripted(ACTION_RF_SCAN, [](QWidget*) { return IDOK; });
    }
    // No entry existed before this scope, so leaving it removes the scripted entry instead of
    // keeping it.
    EXPECT_FALSE(TheDialogTable().IsRegistered(ACTION_RF_SCAN));
}

TEST(DialogTable, ADialogMayReplaceItsOwnEntryWhileItRuns) {
    DialogTable table;
    table.Register(ACTION_CONNECT, [&table](QWidget*) {
        table.Unregister(ACTION_CONNECT);
        return IDOK;
    });
    // Run still returns the runner's IDOK even though the runner erased its own entry during the
    // call.
    EXPECT_EQ(table.Run(ACTION_CONNECT, nullptr), IDOK);
    EXPECT_FALSE(table.IsRegistered(ACTION_CONNECT));
}

}  // namespace
