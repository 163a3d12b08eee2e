#pragma once
// What the sweep dialogs' models need from the window that shows them: the
// Select Device question, the colour of the strip that shows a receiver, and
// a refresh when what they show has changed. The dialogs implement it; tests
// script it.

#include <cstdint>
#include <optional>

// The receiver chosen for a frequency (its device ID, which is its RXID) and
// the frequency to send, in kHz.
struct ChosenReceiver {
    int deviceId = -1;
    int frequencyKHz = 0;
};

class ISweepDialogHost {
public:
    virtual ~ISweepDialogHost() = default;

    // Asks which receiver the frequency goes to; nothing when cancelled.
    virtual std::optional<ChosenReceiver> ChooseReceiver(int frequencyKHz) = 0;
    // Opaque ARGB colour of the strip showing the receiver; nothing when no strip shows it.
    virtual std::optional<std::uint32_t> StripColour(int rxid) = 0;
    // The model changed: show it again.
    virtual void ModelChanged() = 0;
};
