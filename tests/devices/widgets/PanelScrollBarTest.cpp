// The device panel scrolls only vertically and only through its bar, one
// pixel a line; keys and the wheel over the content leave it where it is.

#include "devices/CDevicePanelDlg.h"
#include "tests/support/DatabaseRows.h"
#include "tests/support/MessageBoxRecorder.h"
#include "tests/support/SharedStateReset.h"
#include "tests/support/TempDatabase.h"
#include "tests/support/WidgetInput.h"

#include <QScrollArea>
#include <QScrollBar>
#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

class PanelScrollBar : public ::testing::Test {
protected:
    void SetUp() override {
        ASSERT_TRUE(file.OpenAsProgramDatabase());
        std::vector<testsupport::DeviceRow> rows;
        for (int id = 0; id < 20; ++id) rows.push_back({id + 1, id, "R" + std::to_string(id)});
        testsupport::DatabaseRows(file.path()).Devices(rows);
    }

    testsupport::SharedStateReset sharedState;
    testsupport::TempDatabase file;
    testsupport::MessageBoxRecorder recorder;
};

TEST_F(PanelScrollBar, TheArrowMovesOnePixelAndNeitherKeysNorTheWheelScroll) {
    QWidget host;
    host.resize(1100, 500);
    auto* panel = new CDevicePanelDlg(&host);
    panel->resize(host.size());
    host.show();
    controltest::Pump();
    QScrollBar* bar = panel->ScrollArea()->verticalScrollBar();
    ASSERT_EQ(bar->value(), 0);

    bar->triggerAction(QAbstractSlider::SliderSingleStepAdd);
    EXPECT_EQ(bar->value(), 1) << "a line is one pixel";
    bar->triggerAction(QAbstractSlider::SliderPageStepAdd);
    EXPECT_EQ(bar->value(), 1 + panel->ScrollArea()->viewport()->height());

    const int before = bar->value();
    for (const int key : {Qt::Key_Down, Qt::Key_PageDown, Qt::Key_End, Qt::Key_Up, Qt::Key_PageUp, Qt::Key_Home}) {
        controltest::Key(panel->ScrollArea(), key);
        EXPECT_EQ(bar->value(), before) << "key " << key;
    }
    controltest::Wheel(panel->ScrollArea()->viewport(), -120);
    EXPECT_EQ(bar->value(), before) << "the wheel over the strips";
}

TEST_F(PanelScrollBar, ANarrowPanelHasNoHorizontalBar) {
    for (const int width : {1100, 900, 600}) {
        SCOPED_TRACE(width);
        QWidget host;
        host.resize(width, 400);
        auto* panel = new CDevicePanelDlg(&host);
        panel->resize(host.size());
        host.show();
        controltest::Pump();
        EXPECT_FALSE(panel->ScrollArea()->horizontalScrollBar()->isVisible());
        EXPECT_TRUE(panel->ScrollArea()->verticalScrollBar()->isVisible());
    }
}

}  // namespace
