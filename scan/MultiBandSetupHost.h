#pragma once
// What the Multi Band Setup model needs from the window that shows it: the
// Select Device question, the colour of the strip that shows a receiver, and
// a refresh when what it shows has changed. The dialog implements it; tests
// script it.

#include <cstdint>
#include <optional>

// The receiver chosen for a frequency and the frequency on the 25-kHz raster.
struct DeviceChoice {
    int deviceId = -1;
    int frequencyKHz = 0;
};

class IMultiBandSetupHost {
public:
    virtual ~IMultiBandSetupHost() = default;

    // Asks which receiver the frequency goes to; nothing when cancelled.
    virtual std::optional<DeviceChoice> ChooseDevice(int frequencyKHz) = 0;
    // Opaque ARGB colour of the strip showing the receiver; nothing when no strip shows it.
    virtual std::optional<std::uint32_t> StripColour(int rxid) = 0;
    // The model changed: show it again.
    virtual void ModelChanged() = 0;
};
