#pragma once
// The receivers' strip colours in the table Color (ID, Color), one row per
// receiver that has a chosen colour, the colour packed red, green, blue from
// the low byte.

#include "ui/ColorRef.h"

#include <optional>

// The colour stored for a device ID: the last row in insertion order wins.
// Nothing when the ID has no row whose value is a whole number.
std::optional<COLORREF> ReadStripColour(int deviceId);

// Replaces the device's rows by one row with the colour, in one transaction:
// on failure the old rows stay, and one box tells the operator whose colour
// was not stored, where, and why.
bool SaveStripColour(int deviceId, COLORREF colour);
