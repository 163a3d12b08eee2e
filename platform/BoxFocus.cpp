#include "platform/BoxFocus.h"

namespace platform {

BoxFocus BoxFocusFor(const ProgramFocus& program) {
    // With no window of its own, as before its first shows, the program has
    // nothing to be turned back to: its box is all there is to answer.
    if (!program.windowShown) return BoxFocus::Take;
    // Answering the previous box, the operator worked in the program: the
    // keyboard is on its way back to a window of the program's.
    if (program.previousBoxHadKeyboard) return BoxFocus::Take;
    // Either alone may lag behind the other as the keyboard moves between
    // programs: the box takes it only when both say it is here.
    return program.applicationActive && program.windowActive ? BoxFocus::Take : BoxFocus::AskForAttention;
}

}  // namespace platform
