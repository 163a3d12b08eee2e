#pragma once
// The device panel's answers to the sweep dialogs, which cannot ask it
// themselves: Select Device chooses the receiver of a picked frequency, and
// a marker takes the colour of the strip that shows its receiver.

#include "scan/SweepDialogAnswers.h"

#include <cstdint>
#include <optional>

// Opaque ARGB colour of the first shown strip of the receiver; nothing when
// no strip shows it.
std::optional<std::uint32_t> ShownStripColour(int rxid);

// Select Device for the receiver, the shown strips for the colour.
SweepDialogAnswers DeviceAnswersForSweeps();
