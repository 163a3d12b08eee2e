/*
 * ChooseReceiver passes the frequency to the stored chooser with the dialog as its parent, and
 * gives nothing when no chooser was supplied; StripColour asks ShownStripColour.
 */
#include "scan/ReceiverChooserHost.h"

#include "scan/SweepDialogControls.h"

ReceiverChooserHost::ReceiverChooserHost(QWidget* dialog, ReceiverChooser chooser)
    : m_dialog(dialog), m_chooser(std::move(chooser)) {}

std::optional<ChosenReceiver> ReceiverChooserHost::ChooseReceiver(int frequencyKHz) {
    return m_chooser ? m_chooser(m_dialog, frequencyKHz) : std::nullopt;
}

std::optional<std::uint32_t> ReceiverChooserHost::StripColour(int rxid) { return ShownStripColour(rxid); }
