// The plot's mouse picks and the messages its parent receives.

#include "platform/MessageWindow.h"
#include "scan/CPlotCtrl.h"
#include "scan/PlotMessages.h"
#include "tests/support/EventLoop.h"

#include <QWidget>
#include <gtest/gtest.h>
#include <string>
#include <vector>

namespace {

// A parent that keeps each report with its text (valid only while handled).
class ReportHost : public QWidget, public platform::MessageWindow {
public:
    struct Report {
        UINT message;
        WPARAM index;
        std::string text;
        LPARAM khz;
    };
    LRESULT OnMessage(UINT message, WPARAM wParam, LPARAM lParam) override {
        if (message == WM_PLOT_SETFREQUENCY) {
            reports.push_back({message, wParam, {}, lParam});
        } else {
            reports.push_back({message, wParam, reinterpret_cast<const char*>(lParam), 0});
        }
        return 0;
    }
    std::vector<Report> reports;
};

// A 750 x 400 plot over 600..601 MHz (x 46..741) with samples at 600.00,
// 600.25 and 600.50 MHz.
class PlotMouse : public testing::Test {
protected:
    PlotMouse() {
        host.resize(800, 450);
        plot->setGeometry(0, 0, 750, 400);
        plot->InitBuffers(1);
        model.SetUnit("dB");
        model.SetRanges(-90.0f, 10.0f, 600, 601);
        plot->SetDisplayMode(PlotModel::kScan);
        for (float f : {600.00f, 600.25f, 600.50f}) model.AddValue(1, -62.5f, f);
    }
    // The x at or just left of 600 MHz + offset.
    static int XOf(double offsetMHz) { return 46 + static_cast<int>(offsetMHz * 695); }

    ReportHost host;
    CPlotCtrl* plot = new CPlotCtrl(&host);
    PlotModel& model = plot->Model();
};

TEST_F(PlotMouse, HoverAndClickReportTheSampleInScanMode) {
    plot->OnMouseMove(XOf(0.10), 100);
    plot->OnLButtonDown(XOf(0.50), 200);
    ASSERT_EQ(host.reports.size(), 2u);
    EXPECT_EQ(host.reports[0].message, WM_PLOT_HOVER);
    EXPECT_EQ(host.reports[0].index, 1u);
    EXPECT_EQ(host.reports[0].text, "-62.500dB:600.250MHz");
    EXPECT_EQ(host.reports[1].message, WM_PLOT_CLICK);
    EXPECT_EQ(host.reports[1].index, 2u);
    EXPECT_EQ(model.m_lastMouseX, XOf(0.50));
}

TEST_F(PlotMouse, PointsOutsideOrBesideTheSamplesReportNothing) {
    plot->OnMouseMove(XOf(0.10), 399);        // below the plot area
    plot->OnMouseMove(XOf(0.80), 100);        // right of the last sample
    plot->OnLButtonDown(20, 100);             // left of the plot area
    EXPECT_TRUE(host.reports.empty());
    EXPECT_FALSE(plot->OnRButtonDown(20, 100));
    EXPECT_FALSE(plot->OnRButtonDown(XOf(0.80), 100));  // no sample: no menu
    EXPECT_EQ(model.m_lastMouseX, XOf(0.80));            // inside points are still kept
    plot->OnRButtonDown(2, 2);
    EXPECT_EQ(model.m_lastMouseX, XOf(0.80));            // outside ones are not
}

TEST_F(PlotMouse, ModesDecideWhatIsReported) {
    plot->SetDisplayMode(PlotModel::kSpectrum);
    plot->OnLButtonDown(XOf(0.10), 100);  // no click reports in mode 0
    EXPECT_TRUE(host.reports.empty());
    plot->OnMouseMove(XOf(0.10), 100);
    ASSERT_EQ(host.reports.size(), 1u);
    EXPECT_EQ(host.reports[0].message, WM_PLOT_HOVER);
    for (int mode : {PlotModel::kTrends, PlotModel::kHistory}) {
        plot->SetDisplayMode(mode);
        plot->OnMouseMove(XOf(0.10), 100);
        plot->OnLButtonDown(XOf(0.10), 100);
        EXPECT_FALSE(plot->OnRButtonDown(XOf(0.10), 100)) << mode;
        plot->OnSetFrequency();
    }
    testsupport::PumpPending();
    EXPECT_EQ(host.reports.size(), 1u);
}

TEST_F(PlotMouse, SetFrequencyPostsTheRasterKhzOfThePick) {
    model.m_lastMouseX = XOf(0.10);
    plot->OnSetFrequency();
    EXPECT_TRUE(host.reports.empty());  // posted, not sent
    testsupport::PumpPending();
    ASSERT_EQ(host.reports.size(), 1u);
    EXPECT_EQ(host.reports[0].message, WM_PLOT_SETFREQUENCY);
    EXPECT_EQ(host.reports[0].khz, 600250);
}

}  // namespace
