/*
 * Builds the production chooser: it runs the Select Device dialog at the given frequency and turns
 * its result into a ChosenReceiver, or gives nothing when the dialog returns nothing.
 */
#include "scan/ReceiverChooser.h"

#include "devices/CSelectDeviceDlg.h"

ReceiverChooser SelectDeviceChooser() {
    return [](QWidget* parent, int frequencyKHz) -> std::optional<ChosenReceiver> {
        const std::optional<SelectedDevice> chosen = RunSelectDeviceDialog(parent, frequencyKHz);
        if (!chosen) return std::nullopt;
        return ChosenReceiver{chosen->deviceId, chosen->frequencyKHz};
    };
}
