// Receiver lists open scrolled to their end with the last row whole, not
// under the horizontal scroll bar that appears once the list is laid out.
// (RF Scan's tick list opens at its first row: ReceiverListScrollTest.)

#include "scan/CMultiBandSetupDlg.h"
#include "scan/CSpectrumAnalyzerDlg.h"
#include "tests/scan/ScriptedHost.h"
#include "tests/scan/SweepDialogLists.h"
#include "tests/scan/SweepTestHelpers.h"
#include "tests/support/WidgetInput.h"
#include "tests/support/MessageBoxRecorder.h"
#include "tests/support/ReplyTest.h"

#include <QScrollBar>
#include <QTreeWidget>
#include <functional>
#include <gtest/gtest.h>
#include <memory>

namespace {

using scantest::OpenedSweepList;
using scantest::OpenSweepList;

struct ListCase {
    const char* name;
    std::function<OpenedSweepList()> open;
};

const ListCase kLists[] = {
    {"SpectrumAnalyzer", [] { return OpenSweepList(&CSpectrumAnalyzerDlg::DeviceList); }},
    {"MultiBand", [] { return OpenSweepList(&CMultiBandSetupDlg::DeviceList); }},
};

void PrintTo(const ListCase& c, std::ostream* out) { *out << c.name; }

class ReceiverListEndTest : public linktest::ReplyTest, public testing::WithParamInterface<ListCase> {
protected:
    ReceiverListEndTest() {
        g_linkUp = true;
        for (int rxid = 1; rxid <= 30; ++rxid) scantest::PutOnline(rxid, 570000.0f + 500.0f * rxid, 0, "MIC");
    }
    ~ReceiverListEndTest() override { g_linkUp = false; }
    testsupport::MessageBoxRecorder boxes;
};

TEST_P(ReceiverListEndTest, OpensWithItsLastRowWholeInsideTheViewport) {
    OpenedSweepList opened = GetParam().open();
    QTreeWidget* list = opened.list;
    ASSERT_EQ(list->topLevelItemCount(), 30);
    opened.dialog->show();
    controltest::Pump();

    ASSERT_GT(list->verticalScrollBar()->maximum(), 0) << "enough rows to scroll";
    const QRect last = list->visualItemRect(list->topLevelItem(29));
    const QRect viewport = list->viewport()->rect();
    // Rows are wider than the viewport (that is what the horizontal bar is
    // for); the last one must be whole from top to bottom.
    EXPECT_TRUE(last.top() >= viewport.top() && last.bottom() <= viewport.bottom())
        << GetParam().name << ": last row " << last.top() << ".." << last.bottom() << " in a viewport of height "
        << viewport.height();
}

INSTANTIATE_TEST_SUITE_P(SweepDialogs, ReceiverListEndTest, testing::ValuesIn(kLists),
                         [](const testing::TestParamInfo<ListCase>& info) { return std::string(info.param.name); });

}  // namespace
