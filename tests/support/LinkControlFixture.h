#pragma once
// The link control tests' fixture: a fresh database with two bands, fresh
// tables and flags, every message box recorded, and a recording host.

#include "app/BandCatalog.h"
#include "app/CDeviceDatabase.h"
#include "app/DeviceTables.h"
#include "app/PendingAction.h"
#include "link/LinkControl.h"
#include "link/LinkFlags.h"
#include "link/LinkGlobals.h"
#include "link/ReplyDispatcher.h"
#include "platform/Clock.h"
#include "platform/MessageBoxes.h"
#include "tests/support/DatabaseRows.h"
#include "tests/support/HostPanelEffects.h"
#include "tests/support/MessageBoxRecorder.h"
#include "tests/support/RecordingLinkHost.h"
#include "tests/support/SharedStateReset.h"
#include "tests/support/TempDatabase.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace linktest {

using testsupport::DeviceRow;

// Fresh database, tables and flags; every message box recorded.
class LinkControlFixture : public testing::Test {
protected:
    void SetUp() override {
        ASSERT_TRUE(m_file.OpenAsProgramDatabase());
        m_rows.Bands({{1, "A1", 470, 510, 470, 510}, {2, "B2", 510, 550, 510, 550}});
        LoadBandCatalog();
    }

    void AddRows(const std::vector<DeviceRow>& rows) { m_rows.Devices(rows); }
    std::vector<DeviceRow> StoredRows() const { return m_rows.StoredDevices(); }
    std::vector<std::string> BoxTexts(platform::MessageBoxKind kind) const { return m_boxes.Texts(kind); }

    testsupport::SharedStateReset m_sharedState;
    testsupport::TempDatabase m_file;
    testsupport::DatabaseRows m_rows{m_file.path()};
    testsupport::MessageBoxRecorder m_boxes;
    RecordingLinkHost m_host;
};

}  // namespace linktest
