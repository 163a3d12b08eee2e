// A box takes the keyboard only while the operator works in this program;
// otherwise it asks for attention.

#include "platform/BoxFocus.h"

#include <gtest/gtest.h>

namespace {

using platform::BoxFocus;

TEST(BoxFocus, ABoxTakesTheKeyboardOnlyWhileTheProgramHasIt) {
    const struct {
        const char* name;
        bool applicationActive;
        bool windowActive;
        bool windowShown;
        BoxFocus focus;
    } cases[] = {
        {"the operator works in the program", true, true, true, BoxFocus::Take},
        {"another program is active", false, false, true, BoxFocus::AskForAttention},
        // As the keyboard moves between programs one may say so before the other.
        {"the window system has moved on, the window not yet", false, true, true, BoxFocus::AskForAttention},
        {"no window of the program is active", true, false, true, BoxFocus::AskForAttention},
        // Nothing to turn back to, as before the first window shows.
        {"no window shown", false, false, false, BoxFocus::Take},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(platform::BoxFocusFor({c.applicationActive, c.windowActive, c.windowShown}), c.focus);
    }
}

}  // namespace
