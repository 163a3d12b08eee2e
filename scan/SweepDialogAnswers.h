#pragma once
// What the sweep dialogs ask of the device panel, answered by the shell that
// assembles both: which receiver a picked frequency goes to (the program asks
// the operator through Select Device) and the colour of the strip that shows
// a receiver. Tests give their own answers, or none: then no receiver is
// chosen and markers keep the plot's colours.

#include "scan/ISweepDialogHost.h"

#include <cstdint>
#include <functional>
#include <optional>

class QWidget;

using ReceiverChooser = std::function<std::optional<ChosenReceiver>(QWidget* parent, int frequencyKHz)>;
// Opaque ARGB colour of the strip showing the receiver; nothing when no strip shows it.
using StripColourSource = std::function<std::optional<std::uint32_t>(int rxid)>;

struct SweepDialogAnswers {
    ReceiverChooser chooseReceiver{};
    StripColourSource stripColour{};
};
