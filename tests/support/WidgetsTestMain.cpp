// Test main for widget tests, on the offscreen platform unless told otherwise.
#include <QApplication>
#include <QWidget>
#include <cstdlib>
#include <gtest/gtest.h>

#include "tests/support/ShuffleSeedNote.h"
#include "tests/support/TestBoundary.h"
#include "tests/support/TrafficGuard.h"

namespace {

// A window still shown after its test would be drawn over by the next one.
void CloseTopLevelWindows() {
    for (QWidget* window : QApplication::topLevelWidgets()) {
        if (window->isVisible()) window->close();
    }
}

}  // namespace

int main(int argc, char** argv) {
    setenv("QT_QPA_PLATFORM", "offscreen", 0);
    QApplication app(argc, argv);
    testing::InitGoogleTest(&argc, argv);
    testsupport::InstallTrafficGuard();
    testsupport::InstallShuffleSeedNote();
    testsupport::InstallTestBoundary(CloseTopLevelWindows);
    return RUN_ALL_TESTS();
}
