#pragma once
// Between two tests of one program: what a test posted to the UI thread runs
// before the next test starts (into no test's recorder), and in widget
// programs a window a test left open is closed. Run as one process, a test
// program then gives each test the start it has when CTest runs it alone.

#include "tests/support/SharedStateReset.h"

#include <gtest/gtest.h>

#include <functional>
#include <utility>

namespace testsupport {

class TestBoundary : public testing::EmptyTestEventListener {
public:
    // closeWindows: closes what the test left open (widget programs).
    explicit TestBoundary(std::function<void()> closeWindows = {}) : m_closeWindows(std::move(closeWindows)) {}

    void OnTestEnd(const testing::TestInfo&) override {
        if (m_closeWindows) m_closeWindows();
        RunPostedUiWork();
    }

private:
    std::function<void()> m_closeWindows;
};

// Appends the boundary to the program's listeners (they own it).
inline void InstallTestBoundary(std::function<void()> closeWindows = {}) {
    testing::UnitTest::GetInstance()->listeners().Append(new TestBoundary(std::move(closeWindows)));
}

}  // namespace testsupport
