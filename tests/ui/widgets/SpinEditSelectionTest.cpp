// Selecting the spin edit's whole value, with Ctrl+A or a triple click, so
// that typing replaces it; the typed number is still held to the range.

#include "tests/support/WidgetInput.h"
#include "ui/CNumEdit.h"
#include "ui/CSpinEdit.h"

#include <QApplication>
#include <QLineEdit>
#include <QWidget>
#include <gtest/gtest.h>

#include <functional>

using namespace controltest;

namespace {

constexpr UINT kPlaceholderId = 1098;

struct SpinEditHost {
    SpinEditHost() {
        host.resize(200, 60);
        spin = new CSpinEdit(kPlaceholderId);
        spin->Create(&host, QRect(10, 10, 100, 30), static_cast<int>(kPlaceholderId));
        spin->SetPrecision(3);
        spin->SetRange(470.0f, 510.0f, false);
        spin->SetStep(0.025f);
        spin->SetValue(470.5f);
        edit = host.findChild<CNumEdit*>();
        host.show();
        Pump();
    }
    QWidget host;
    CSpinEdit* spin = nullptr;
    CNumEdit* edit = nullptr;
};

void TripleClick(QWidget* widget) {
    const QPoint at(widget->width() / 2, widget->height() / 2);
    Mouse(widget, QEvent::MouseButtonPress, at);
    Mouse(widget, QEvent::MouseButtonRelease, at);
    Mouse(widget, QEvent::MouseButtonDblClick, at);
    Mouse(widget, QEvent::MouseButtonRelease, at);
    Mouse(widget, QEvent::MouseButtonPress, at);
    Mouse(widget, QEvent::MouseButtonRelease, at);
}

TEST(SpinEditSelection, TheWholeValueSelectedIsReplacedByWhatIsTyped) {
    const struct {
        const char* how;
        std::function<void(CNumEdit*)> selectAll;
    } ways[] = {
        {"Ctrl+A", [](CNumEdit* edit) { Key(edit, Qt::Key_A, QString(QChar(1)), Qt::ControlModifier); }},
        {"triple click", [](CNumEdit* edit) { TripleClick(edit); }},
    };
    for (const auto& way : ways) {
        SCOPED_TRACE(way.how);
        SpinEditHost host;
        ASSERT_NE(host.edit, nullptr);
        host.edit->setFocus();
        host.edit->setCursorPosition(0);
        way.selectAll(host.edit);
        EXPECT_EQ(host.edit->selectedText(), "470.500");
        // A number still being typed below the range stays as typed; its
        // digits go on until it is a frequency of the band.
        Type(host.edit, "5");
        EXPECT_EQ(host.edit->text(), "5");
        Type(host.edit, "00.25");
        EXPECT_EQ(host.edit->text(), "500.25");
        EXPECT_FLOAT_EQ(host.spin->GetValue(), 500.25f);
        // Over the top it is the top, as before.
        way.selectAll(host.edit);
        Type(host.edit, "6");
        EXPECT_EQ(host.edit->text(), "6");
        Type(host.edit, "00");
        EXPECT_EQ(host.edit->text(), "510.000");
    }
}

}  // namespace
