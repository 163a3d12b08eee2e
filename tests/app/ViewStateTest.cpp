/*
 * Checks how profile values set link state and related values. The target IP comes from the hostip
 * key of U_FONT_SECTION: a missing value keeps the address in force, and an empty one gives the
 * built-in default. The bind address and UDP port are replaced only by valid stored values. Menu
 * command IDs map to pending-action codes or to none, and g_language is checked against 2. Each
 * test writes to its own temporary profile and restores shared state through SharedStateReset.
 */
#include "app/Language.h"
#include "app/PendingAction.h"
#include "link/TargetAddress.h"
#include "platform/ProfileSettings.h"
#include "tests/support/SharedStateReset.h"

#include <QTemporaryDir>
#include <gtest/gtest.h>

namespace {

TEST(TargetAddress, ProfileValueOrTheBuiltInDefault) {
    testsupport::SharedStateReset sharedState;
    QTemporaryDir dir;
    // A profile file in a fresh temporary folder keeps stored values from leaking between tests.
    platform::SetProfilePath(dir.path().toStdString() + "/profile.ini");
    struct Case {
        const char* stored;  // nullptr: no value at all
        const char* expected;
    };
    const Case cases[] = {
        {nullptr, "192.168.1.88"},
        {"", "192.168.1.88"},
        {"127.0.0.9", "127.0.0.9"},
        {" 127.0.0.10 ", " 127.0.0.10 "},
    };
    for (const Case& c : cases) {
        // Setting DEFAULT_TARGET_IP before each case means the missing-value case also expects the
        // default, since a missing value keeps whatever is in force.
        SetTargetIp(DEFAULT_TARGET_IP);
        if (c.stored != nullptr) {
            ASSERT_TRUE(platform::WriteProfileString("U_FONT_SECTION", "hostip", c.stored));
        }
        ReadTargetIpFromProfile();
        // A stored value is used as written, surrounding spaces included; only an empty value
        // falls back to the default.
        EXPECT_EQ(TargetIp(), c.expected) << (c.stored ? c.stored : "(missing)");
    }
}

TEST(TargetAddress, MissingValueKeepsTheAddressInForceEmptyValueGivesTheBuiltInOne) {
    testsupport::SharedStateReset sharedState;
    QTemporaryDir dir;
    platform::SetProfilePath(dir.path().toStdString() + "/profile.ini");
    SetTargetIp("127.0.0.3");
    // Nothing is stored yet, so the address set just above stays in force.
    ReadTargetIpFromProfile();
    EXPECT_EQ(TargetIp(), "127.0.0.3") << "no stored value";

    ASSERT_TRUE(platform::WriteProfileString("U_FONT_SECTION", "hostip", ""));
    ReadTargetIpFromProfile();
    EXPECT_EQ(TargetIp(), "192.168.1.88") << "an empty stored value";

}

TEST(PendingAction, EveryMenuCommandHasItsCode) {
    const std::pair<int, int> table[] = {
        {32866, 1}, {32867, 2}, {32869, 3}, {32870, 4}, {32876, 5},
        {32873, 6}, {32874, 7}, {32875, 8}, {32879, 9}, {32877, 10},
    };
    for (const auto& [id, code] : table) EXPECT_EQ(PendingActionForCommand(id), code) << id;
    // These IDs, including neighbours of listed ones, map to no action.
    for (int id : {0, 32865, 32868, 32871, 32872, 32878, 32880, 57600})
        EXPECT_EQ(PendingActionForCommand(id), std::nullopt) << id;
}

TEST(Language, IsChinese) { EXPECT_EQ(g_language, 2); }

}  // namespace

TEST(LinkSettings, ProfileValuesReplaceTheSettingsOnlyWhenValid) {
    testsupport::SharedStateReset sharedState;
    QTemporaryDir dir;
    platform::SetProfilePath(dir.path().toStdString() + "/profile.ini");
    struct Case {
        const char* bind;  // nullptr: no value
        const char* port;
        std::string expectedBind;
        int expectedPort;
    };
    const Case cases[] = {
        {nullptr, nullptr, "127.0.0.5", 40000},
        {"127.0.0.9", "41000", "127.0.0.9", 41000},
        {"not an address", "0", "127.0.0.5", 40000},
        {"", "70000", "127.0.0.5", 40000},
    };
    for (const Case& c : cases) {
        SetLinkBindAddress("127.0.0.5");
        g_udpPort = 40000;
        // A missing value is written as an empty string, so the first case also checks that empty
        // values keep both settings.
        platform::WriteProfileString("Link", "BindAddress", c.bind ? c.bind : "");
        platform::WriteProfileString("Link", "Port", c.port ? c.port : "");
        ReadLinkSettingsFromProfile();
        // An unparsable or empty bind address and the ports 0 and 70000 all leave the earlier
        // values in place.
        EXPECT_EQ(LinkBindAddress(), c.expectedBind) << (c.bind ? c.bind : "(missing)");
        EXPECT_EQ(g_udpPort, c.expectedPort) << (c.port ? c.port : "(missing)");
    }
}
