// Test main for widget tests, on the offscreen platform unless told otherwise.
#include <QApplication>
#include <cstdlib>
#include <gtest/gtest.h>

#include "tests/support/TrafficGuard.h"

int main(int argc, char** argv) {
    setenv("QT_QPA_PLATFORM", "offscreen", 0);
    QApplication app(argc, argv);
    testing::InitGoogleTest(&argc, argv);
    testsupport::InstallTrafficGuard();
    return RUN_ALL_TESTS();
}
