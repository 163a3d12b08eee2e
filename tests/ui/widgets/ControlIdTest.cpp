// Every control is found by its id the same way, whichever control it is:
// dialogs and the spin edit look their items up by id.

#include "ui/CColorLabel.h"
#include "ui/CLimitRichEdit.h"
#include "ui/CRangeSlider.h"
#include "ui/CSkinButton.h"
#include "ui/CSkinStatic.h"
#include "ui/CThemeButton.h"
#include "ui/CValueButton.h"
#include "ui/ControlIds.h"
#include "ui/PngButton.h"

#include <gtest/gtest.h>

#include <functional>
#include <memory>

namespace {

// A class name, used to trace failures, and a factory that makes that control under the given
// parent with the given id.
struct ControlCase {
    const char* name;
    std::function<QWidget*(QWidget* parent, int id)> make;
};

// Controls made with new under a parent are owned and deleted by that parent widget, as in Qt.
// Each loop pass's local parent therefore takes its control with it.
const ControlCase kControls[] = {
    {"CSkinButton", [](QWidget* p, int id) { return new CSkinButton(p, id); }},
    {"CSkinStatic", [](QWidget* p, int id) { return new CSkinStatic(p, id); }},
    {"PngButton", [](QWidget* p, int id) { return new PngButton(p, id); }},
    {"CColorLabel", [](QWidget* p, int id) { return new CColorLabel(p, id); }},
    {"CLimitRichEdit", [](QWidget* p, int id) { return new CLimitRichEdit(p, id); }},
    {"CThemeButton", [](QWidget* p, int id) { return new CThemeButton(p, id); }},
    {"CValueButton", [](QWidget* p, int id) { return new CValueButton(p, id); }},
    {"CRangeSlider", [](QWidget* p, int id) { return new CRangeSlider(p, id); }},
};

TEST(ControlIds, EveryControlIsFoundByTheIdItWasMadeWith) {
    for (const ControlCase& control : kControls) {
        SCOPED_TRACE(control.name);
        QWidget parent;
        // The same id is used for every class, and each pass makes a new parent, so the search can
        // only find the control just made.
        QWidget* made = control.make(&parent, 1234);
        EXPECT_EQ(ControlId(made), 1234);
        EXPECT_EQ(FindControlById(&parent, 1234), made);
    }
}

// The ids given at construction are replaced. After the change, both the search from the parent
// and the control's own ControlId() return the new value.
TEST(ControlIds, ASetIdIsTheIdTheControlIsFoundBy) {
    QWidget parent;
    auto* button = new CSkinButton(&parent, 1);
    auto* label = new CSkinStatic(&parent, 2);
    auto* png = new PngButton(&parent, 3);
    button->SetControlId(11);
    label->SetControlId(12);
    png->SetControlId(13);
    EXPECT_EQ(FindControlById(&parent, 11), button);
    EXPECT_EQ(FindControlById(&parent, 12), label);
    EXPECT_EQ(FindControlById(&parent, 13), png);
    EXPECT_EQ(button->ControlId(), 11);
    EXPECT_EQ(label->ControlId(), 12);
    EXPECT_EQ(png->ControlId(), 13);
}

}  // namespace
