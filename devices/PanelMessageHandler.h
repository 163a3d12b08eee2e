#pragma once
// Carries out, on the UI thread, the messages of PanelMessages.h that the
// device panel receives. Returns 0; messages it does not know are ignored.

#include "devices/IPanelMessageTarget.h"
#include "platform/PlatformConstants.h"

#include <optional>
#include <string>

LRESULT HandlePanelMessage(IPanelMessageTarget& panel, UINT message, WPARAM wParam, LPARAM lParam);

// The status button's caption for a link state in a language (1 English,
// 2 Chinese); nothing for any other language, whose caption stays as it is.
std::optional<std::string> StatusCaption(int connected, int language);
