#include "platform/Clock.h"

#include <atomic>
#include <chrono>
#include <ctime>

namespace platform {

namespace {

class SystemClock : public Clock {
public:
    std::int64_t MonotonicMs() const override {
        using namespace std::chrono;
        return duration_cast<milliseconds>(steady_clock::now().time_since_epoch()).count();
    }
    UtcTime UtcNow() const override {
        const std::time_t now = std::time(nullptr);
        std::tm parts{};
        gmtime_r(&now, &parts);
        return UtcTime{parts.tm_year + 1900, parts.tm_mon + 1, parts.tm_mday,
                       parts.tm_hour,        parts.tm_min,     parts.tm_sec};
    }
};

const SystemClock g_systemClock;
std::atomic<const Clock*> g_clock{&g_systemClock};

}  // namespace

const Clock& CurrentClock() { return *g_clock.load(); }

void SetClock(const Clock* clock) { g_clock.store(clock != nullptr ? clock : &g_systemClock); }

}  // namespace platform
