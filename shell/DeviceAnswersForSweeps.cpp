/*
 * Gives the sweep dialogs two callbacks that reach the device panel. One runs the Select Device
 * dialog and copies its receiver and frequency; the other reads the colour of the first strip
 * showing a receiver.
 */
#include "shell/DeviceAnswersForSweeps.h"

#include "devices/CChannelPanelDlg.h"
#include "devices/CSelectDeviceDlg.h"

std::optional<std::uint32_t> ShownStripColour(int rxid) {
    std::optional<std::uint32_t> colour;
    ForEachShownStripOf(rxid, [&](const CChannelPanelDlg& strip) {
        // Only the first shown strip sets the colour; later strips return at once.
        if (colour) return;
        // COLORREF holds red in the low byte; the plot takes opaque ARGB.
        const COLORREF c = strip.Model().View().colour;
        // Swaps the red and blue bytes and sets alpha: 0x00332211 becomes 0xFF112233.
        colour = 0xFF000000u | ((c & 0xFFu) << 16) | (c & 0xFF00u) | ((c >> 16) & 0xFFu);
    });
    return colour;
}

SweepDialogAnswers DeviceAnswersForSweeps() {
    const ReceiverChooser selectDevice = [](QWidget* parent, int frequencyKHz) -> std::optional<ChosenReceiver> {
        const std::optional<SelectedDevice> chosen = RunSelectDeviceDialog(parent, frequencyKHz);
        if (!chosen) return std::nullopt;
        return ChosenReceiver{chosen->deviceId, chosen->frequencyKHz};
    };
    return {selectDevice, ShownStripColour};
}
