#pragma once
// Whether a message box takes the keyboard as it comes up. While the
// operator works in this program, the newest box is the window that takes
// the keyboard, as the answer is asked for now. While another program has
// the keyboard, a box comes up over its own window without taking it (a key
// typed for the other program must not answer a box unseen, nor raise this
// program over it), and the program asks for the operator's attention. A box
// that opens as the previous one closes takes the keyboard if that one had
// it: the operator, who just answered, works in the program.

namespace platform {

enum class BoxFocus {
    Take,             // raised over the others and made the active window
    AskForAttention,  // shown without activation; the window under it wants attention
};

struct ProgramFocus {
    bool applicationActive = false;  // the window system names this program the active one
    bool windowActive = false;       // one of its windows is the active window
    bool windowShown = false;        // it shows a window for a box to open over
    // Its previous box closed as the active window a moment ago: the window
    // system has not yet handed the keyboard back to another of its windows.
    bool previousBoxHadKeyboard = false;
};

BoxFocus BoxFocusFor(const ProgramFocus& program);

}  // namespace platform
