#pragma once
// A clock for code that reads time on the thread that calls it: every read
// moves time on by a fixed step and then runs a hook, so a test can make
// things happen at given moments of the code's own timeline without waiting.
// Installed as the program's clock for its lifetime.

#include "platform/Clock.h"

#include <cstdint>
#include <functional>

namespace devtest {

class SteppingClock : public platform::Clock {
public:
    // onRead gets the time the read returns.
    SteppingClock(std::int64_t stepMs, std::function<void(std::int64_t nowMs)> onRead)
        : m_stepMs(stepMs), m_onRead(std::move(onRead)) {
        platform::SetClock(this);
    }
    ~SteppingClock() override { platform::SetClock(nullptr); }
    SteppingClock(const SteppingClock&) = delete;
    SteppingClock& operator=(const SteppingClock&) = delete;

    std::int64_t MonotonicMs() const override {
        m_nowMs += m_stepMs;
        if (m_onRead) m_onRead(m_nowMs);
        return m_nowMs;
    }
    platform::UtcTime UtcNow() const override { return {}; }

    std::int64_t StartMs() const { return kStartMs; }
    std::int64_t NowMs() const { return m_nowMs; }

private:
    static constexpr std::int64_t kStartMs = 1'000'000;
    const std::int64_t m_stepMs;
    const std::function<void(std::int64_t)> m_onRead;
    mutable std::int64_t m_nowMs = kStartMs;
};

}  // namespace devtest
