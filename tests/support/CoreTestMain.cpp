// Test main for headless tests: a QCoreApplication makes this thread the UI
// thread, so posted and sent messages have somewhere to go.
#include <QCoreApplication>
#include <gtest/gtest.h>

#include "tests/support/ShuffleSeedNote.h"
#include "tests/support/TestBoundary.h"
#include "tests/support/TrafficGuard.h"

int main(int argc, char** argv) {
    QCoreApplication app(argc, argv);
    testing::InitGoogleTest(&argc, argv);
    testsupport::InstallTrafficGuard();
    testsupport::InstallShuffleSeedNote();
    testsupport::InstallTestBoundary();
    return RUN_ALL_TESTS();
}
