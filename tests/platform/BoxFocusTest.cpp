// A box takes the keyboard only while the operator works in this program
// (also as the program's previous box, answered, hands it on); otherwise it
// asks for attention.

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
        bool previousBoxHadKeyboard;
        BoxFocus focus;
    } cases[] = {
        {"the operator works in the program", true, true, true, false, BoxFocus::Take},
        {"another program is active", false, false, true, false, BoxFocus::AskForAttention},
        // As the keyboard moves between programs one may say so before the other.
        {"the window system has moved on, the window not yet", false, true, true, false, BoxFocus::AskForAttention},
        {"no window of the program is active", true, false, true, false, BoxFocus::AskForAttention},
        // Nothing to turn back to, as before the first window shows.
        {"no window shown", false, false, false, false, BoxFocus::Take},
        // The box the operator just answered closed; no window of the
        // program is named active yet, and the application may already be
        // named inactive.
        {"the previous box closed with the keyboard", true, false, true, true, BoxFocus::Take},
        {"the previous box closed with the keyboard, the program not yet named active again", false, false, true,
         true, BoxFocus::Take},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(platform::BoxFocusFor({c.applicationActive, c.windowActive, c.windowShown, c.previousBoxHadKeyboard}),
                  c.focus);
    }
}

}  // namespace
