#pragma once
// The standard box for a cause that can come again before the operator has
// answered (a refusal the unit repeats, one database failure for many rows).
// The caller does not wait: the box is posted to the UI thread (shown at once
// when there is none). While a box for the same text, caption and type waits
// or is up, the cause is counted instead of shown again, and the box tells the
// count: when it comes up, and while it is up when the installed box follows it.

#include "platform/PlatformConstants.h"

#include <functional>
#include <string>

namespace platform {

// Posts the box, or counts the cause when its box waits or is up. Its answer is not read.
void PostStandardMessageBox(const std::string& text, const std::string& caption = "", UINT type = MB_OK);

// The text a box shows for a cause that came `times` times.
std::string RepeatedCauseText(const std::string& text, int times);

// For the installed box, on the UI thread as it comes up: when it shows a
// posted cause, setText receives the text with the new count whenever the
// cause comes again while it is up. Any other box is left alone.
void FollowRepeatsOfShownCause(std::function<void(const std::string& text)> setText);

}  // namespace platform
