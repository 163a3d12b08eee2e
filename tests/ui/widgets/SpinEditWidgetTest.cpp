#include "tests/ui/widgets/ControlTestSupport.h"

#include "tests/support/EventLoop.h"
#include "ui/CBuddySpin.h"
#include "ui/CNumEdit.h"
#include "ui/CSpinEdit.h"
#include "ui/ControlIds.h"

#include <QApplication>
#include <QFocusEvent>
#include <QLabel>
#include <gtest/gtest.h>
#include <memory>

using namespace controltest;

namespace {

constexpr int kPlaceholderId = 1098;
constexpr UINT kChangeMessage = WM_USER + 5;

class SpinEditWidgetTest : public testing::Test {
protected:
    SpinEditWidgetTest() {
        placeholder = new QLabel(&host);
        SetControlId(placeholder, kPlaceholderId);
        placeholder->setGeometry(40, 50, 120, 30);
        spin = std::make_unique<CSpinEdit>(kPlaceholderId);
        spin->Create(&host, QRect(0, 0, 100, 30), kPlaceholderId);
        spin->SetPrecision(3);
        spin->SetRange(0, 16, false);
        spin->SetStep(0.025f);
        spin->SetTextColor(MakeColorRef(0, 0, 0));
        spin->SetNotify(host.Handle(), kChangeMessage, 0);
        spin->SetValue(0);
        host.show();
    }
    ~SpinEditWidgetTest() override { spin.reset(); }

    std::size_t Notified() const { return host.Received(kChangeMessage).size(); }
    QString Text() const { return spin->Edit()->text(); }

    RecordingHost host;
    QLabel* placeholder = nullptr;
    std::unique_ptr<CSpinEdit> spin;
};

TEST_F(SpinEditWidgetTest, TakesThePlaceholdersPlaceAndLaysOutItsParts) {
    EXPECT_EQ(spin->geometry(), QRect(40, 50, 120, 30));
    EXPECT_TRUE(placeholder->isHidden());
    EXPECT_EQ(ControlId(spin.get()), kPlaceholderId);
    EXPECT_EQ(spin->Edit()->geometry(), QRect(0, 0, 105, 30));
    EXPECT_EQ(spin->Spin()->geometry(), QRect(106, 1, 15, 28));
    EXPECT_EQ(Text(), "0.000");
    EXPECT_EQ(Notified(), 0u);
}

TEST_F(SpinEditWidgetTest, ArrowClickAndPageKeysStepAndNotifyOnce) {
    Click(spin->Spin(), QPoint(7, 3));   // upper half: up
    EXPECT_EQ(Text(), "0.025");
    EXPECT_EQ(Notified(), 1u);
    Key(spin->Edit(), Qt::Key_PageUp);
    EXPECT_EQ(Text(), "0.275");
    EXPECT_EQ(Notified(), 2u);
    for (int i = 0; i < 10; ++i) Key(spin->Edit(), Qt::Key_PageDown);
    EXPECT_EQ(Text(), "0.000");
    Click(spin->Spin(), QPoint(7, 25));  // lower half: down, stays at the bottom
    EXPECT_EQ(Text(), "0.000");
}

TEST_F(SpinEditWidgetTest, TypingFiltersAndClampsAtTheTop) {
    spin->Edit()->clear();
    Type(spin->Edit(), "2");
    EXPECT_EQ(Text(), "2");
    Type(spin->Edit(), "0");
    EXPECT_EQ(Text(), "16.000");
    EXPECT_EQ(Notified(), 2u);
    spin->Edit()->clear();
    Type(spin->Edit(), "1x.-5.5");
    EXPECT_EQ(Text(), "1.55");
    Key(spin->Edit(), Qt::Key_V, QString(QChar(0x16)), Qt::ControlModifier);   // paste is refused
    EXPECT_EQ(Text(), "1.55");
    Key(spin->Edit(), Qt::Key_Backspace);
    EXPECT_EQ(Text(), "1.5");
}

TEST_F(SpinEditWidgetTest, FocusLossAndGetValueClampToTheRange) {
    spin->SetRange(5, 16, false);
    spin->Edit()->clear();
    Type(spin->Edit(), "1");
    EXPECT_EQ(Text(), "1");
    EXPECT_FLOAT_EQ(spin->GetValue(), 5.0f);
    QFocusEvent out(QEvent::FocusOut, Qt::TabFocusReason);
    QCoreApplication::sendEvent(spin->Edit(), &out);
    EXPECT_EQ(Text(), "5.000");
}

TEST_F(SpinEditWidgetTest, RendersItsParts) {
    spin->SetValue(12.5f);
    const QImage image = host.grab().toImage();
    EXPECT_TRUE(image.save(ArtifactPath("spin_edit")));
    EXPECT_EQ(Text(), "12.500");
}

}  // namespace
