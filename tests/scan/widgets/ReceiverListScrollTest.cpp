// The sweep dialogs' receiver lists with more receivers than they show at
// once: the scroll bar's handle stands where the rows shown are (at the top
// while the first row shows, at the bottom while the last one does) and is
// drawn so that it stands out from its groove, moving it moves the rows the
// same way, and a rendering of each list for review. RF Scan's tick list
// opens at its first row, the others at their last.

#include "scan/CMultiBandSetupDlg.h"
#include "scan/CRfScanDlg.h"
#include "scan/CSingleBandSetupDlg.h"
#include "scan/CSpectrumAnalyzerDlg.h"
#include "tests/scan/SweepDialogLists.h"
#include "tests/scan/SweepTestHelpers.h"
#include "tests/support/Artifacts.h"
#include "tests/support/MessageBoxRecorder.h"
#include "tests/support/ReplyTest.h"
#include "tests/support/TempDatabase.h"
#include "tests/support/WidgetInput.h"

#include <QImage>
#include <QScrollBar>
#include <QStyleOptionSlider>
#include <QTreeWidget>
#include <cstdlib>
#include <functional>
#include <gtest/gtest.h>
#include <memory>

namespace {

constexpr int kReceivers = 28;

using scantest::OpenedSweepList;
using scantest::OpenSweepList;

struct ScrolledListCase {
    const char* name;
    std::function<OpenedSweepList()> open;
    bool opensAtEnd;  // RF Scan's tick list opens at its first row
};

const ScrolledListCase kScrolledLists[] = {
    {"RfScan", [] { return OpenSweepList(&CRfScanDlg::ReceiverList); }, false},
    {"MultiBand", [] { return OpenSweepList(&CMultiBandSetupDlg::DeviceList); }, true},
    {"Spectrum", [] { return OpenSweepList(&CSpectrumAnalyzerDlg::DeviceList); }, true},
    {"SingleBand", [] { return OpenSweepList(&CSingleBandSetupDlg::ReceiverList); }, true},
};

void PrintTo(const ScrolledListCase& c, std::ostream* out) { *out << c.name; }

bool RowWhollyShown(QTreeWidget* list, int row) {
    const QRect rect = list->visualItemRect(list->topLevelItem(row));
    const QRect viewport = list->viewport()->rect();
    return rect.isValid() && rect.top() >= viewport.top() && rect.bottom() <= viewport.bottom();
}

// Where the bar's style puts one of its parts (the handle, the groove), in
// the bar's own coordinates.
QRect PartRect(QScrollBar* bar, QStyle::SubControl part) {
    QStyleOptionSlider option;
    option.initFrom(bar);
    option.subControls = QStyle::SC_All;
    option.orientation = bar->orientation();
    option.minimum = bar->minimum();
    option.maximum = bar->maximum();
    option.sliderPosition = bar->sliderPosition();
    option.sliderValue = bar->value();
    option.singleStep = bar->singleStep();
    option.pageStep = bar->pageStep();
    option.upsideDown = bar->invertedAppearance();
    return bar->style()->subControlRect(QStyle::CC_ScrollBar, &option, part, bar);
}

// The mean colour inside a rectangle, its edges left out.
QColor MeanColour(const QImage& image, const QRect& rect) {
    const QRect inner = rect.adjusted(3, 3, -3, -3);
    long long red = 0, green = 0, blue = 0, count = 0;
    for (int y = inner.top(); y <= inner.bottom(); ++y) {
        for (int x = inner.left(); x <= inner.right(); ++x) {
            const QRgb pixel = image.pixel(x, y);
            red += qRed(pixel);
            green += qGreen(pixel);
            blue += qBlue(pixel);
            ++count;
        }
    }
    if (count == 0) return {};
    return QColor(static_cast<int>(red / count), static_cast<int>(green / count), static_cast<int>(blue / count));
}

int Distance(const QColor& a, const QColor& b) {
    return std::abs(a.red() - b.red()) + std::abs(a.green() - b.green()) + std::abs(a.blue() - b.blue());
}

class ReceiverListScrollTest : public linktest::ReplyTest, public testing::WithParamInterface<ScrolledListCase> {
protected:
    ReceiverListScrollTest() {
        g_linkUp = true;
        for (int rxid = 1; rxid <= kReceivers; ++rxid) {
            char name[8];
            std::snprintf(name, sizeof name, "RX%02d", rxid);
            scantest::PutOnline(rxid, 470000.0f + 1000.0f * rxid, rxid % 2, name);
            SharedTablesLock lock;
            g_linkData.status[rxid].bandNo = 101;
        }
    }
    ~ReceiverListScrollTest() override { g_linkUp = false; }

    testsupport::MessageBoxRecorder boxes;
    testsupport::TempDatabase bands{scantest::ShippedSweepBandRows(),
                                    testsupport::TempDatabase::Use::AsProgramDatabase};
};

TEST_P(ReceiverListScrollTest, TheHandleStandsWhereTheRowsShownAre) {
    OpenedSweepList opened = GetParam().open();
    QTreeWidget* list = opened.list;
    ASSERT_EQ(list->topLevelItemCount(), kReceivers);
    opened.dialog->show();
    controltest::Pump();
    QScrollBar* bar = list->verticalScrollBar();
    ASSERT_GT(bar->maximum(), bar->minimum()) << "more rows than the list shows";
    ASSERT_FALSE(bar->invertedAppearance());

    opened.dialog->grab().save(testsupport::ArtifactPath(QString("receiver_list_28_%1").arg(GetParam().name)));

    // At either end, the handle is at the end of its groove whose rows show.
    const auto check = [&](const char* where) {
        SCOPED_TRACE(where);
        const QRect handle = PartRect(bar, QStyle::SC_ScrollBarSlider);
        const QRect groove = PartRect(bar, QStyle::SC_ScrollBarGroove);
        const bool firstShown = RowWhollyShown(list, 0);
        const bool lastShown = RowWhollyShown(list, kReceivers - 1);
        EXPECT_NE(firstShown, lastShown) << "one end of the list shows";
        EXPECT_EQ(bar->value() == bar->minimum(), firstShown) << "value " << bar->value();
        EXPECT_EQ(bar->value() == bar->maximum(), lastShown) << "value " << bar->value();
        if (firstShown) {
            EXPECT_EQ(handle.top(), groove.top());
        }
        if (lastShown) {
            EXPECT_EQ(handle.bottom(), groove.bottom());
        }
    };
    EXPECT_TRUE(RowWhollyShown(list, GetParam().opensAtEnd ? kReceivers - 1 : 0)) << "the row the list opens at";
    check("as opened");

    // The eye finds the handle where it is: it stands out from the list the
    // groove beside it belongs to.
    const QImage drawn = bar->grab().toImage();
    const QRect handle = PartRect(bar, QStyle::SC_ScrollBarSlider);
    const QRect groove = PartRect(bar, QStyle::SC_ScrollBarGroove);
    const QRect before(groove.left(), groove.top(), groove.width(), handle.top() - groove.top());
    const QRect after(groove.left(), handle.bottom() + 1, groove.width(), groove.bottom() - handle.bottom());
    const QRect bare = before.height() >= after.height() ? before : after;
    ASSERT_GE(bare.height(), 8) << "groove left beside the handle";
    const QColor base = list->viewport()->palette().color(QPalette::Base);
    const int handleContrast = Distance(MeanColour(drawn, handle), base);
    const int grooveContrast = Distance(MeanColour(drawn, bare), base);
    EXPECT_GE(handleContrast, grooveContrast + 100) << "handle " << handleContrast << ", groove " << grooveContrast;

    // Dragging the handle up shows the first rows, down the last ones.
    bar->triggerAction(QAbstractSlider::SliderToMinimum);
    controltest::Pump();
    EXPECT_TRUE(RowWhollyShown(list, 0));
    check("handle dragged to the top");
    bar->triggerAction(QAbstractSlider::SliderToMaximum);
    controltest::Pump();
    EXPECT_TRUE(RowWhollyShown(list, kReceivers - 1));
    check("handle dragged to the bottom");
}

INSTANTIATE_TEST_SUITE_P(SweepDialogs, ReceiverListScrollTest, testing::ValuesIn(kScrolledLists),
                         [](const testing::TestParamInfo<ScrolledListCase>& info) {
                             return std::string(info.param.name);
                         });

}  // namespace
