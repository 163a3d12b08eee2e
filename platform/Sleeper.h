#pragma once
// Pauses of the calling thread behind one replaceable function, so that tests
// of paced command sequences can record the pauses instead of waiting.

#include <functional>

namespace platform {

using SleepFunction = std::function<void(int milliseconds)>;

// Pauses the calling thread (through the installed sleeper).
void SleepMs(int milliseconds);

// Installs a sleeper (empty: the real one). Returns the previous sleeper.
SleepFunction SetSleeper(SleepFunction sleeper);

// Installs a sleeper for the lifetime of a scope.
class ScopedSleeper {
public:
    explicit ScopedSleeper(SleepFunction sleeper) : m_previous(SetSleeper(std::move(sleeper))) {}
    ~ScopedSleeper() { SetSleeper(std::move(m_previous)); }
    ScopedSleeper(const ScopedSleeper&) = delete;
    ScopedSleeper& operator=(const ScopedSleeper&) = delete;

private:
    SleepFunction m_previous;
};

}  // namespace platform
