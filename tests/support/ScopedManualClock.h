#pragma once
// The platform's manual clock, installed as the program's clock for the
// lifetime of the object: time moves only when the test advances it.

#include "platform/Clock.h"

namespace testsupport {

class ScopedManualClock : public platform::ManualClock {
public:
    ScopedManualClock() { platform::SetClock(this); }
    ~ScopedManualClock() override { platform::SetClock(nullptr); }
    ScopedManualClock(const ScopedManualClock&) = delete;
    ScopedManualClock& operator=(const ScopedManualClock&) = delete;
};

}  // namespace testsupport
