#pragma once
// Carries out, on the UI thread, the messages of PanelMessages.h that the
// device panel receives. Returns 0; messages it does not know are ignored.

#include "devices/IPanelMessageTarget.h"
#include "platform/PlatformConstants.h"

#include <optional>
#include <string>

LRESULT HandlePanelMessage(IPanelMessageTarget& panel, UINT message, WPARAM wParam, LPARAM lParam);

// The link state the status button shows while the link closes.
constexpr int STATUS_CLOSING = 2;

// The status button's caption for a link state (1 connected, 0 not,
// STATUS_CLOSING) in a language (1 English, 2 Chinese); nothing for any
// other language, whose caption stays as it is.
std::optional<std::string> StatusCaption(int connected, int language);
