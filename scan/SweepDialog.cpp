#include "scan/SweepDialog.h"

#include "scan/SweepDialogControls.h"

SweepDialog::SweepDialog(QWidget* parent, ReceiverChooser chooser) : CTiledDialog(parent), m_chooser(std::move(chooser)) {}

int SweepDialog::DoModal() { return exec() == QDialog::Accepted ? IDOK : IDCANCEL; }

void SweepDialog::done(int result) {
    CloseModel();
    CTiledDialog::done(result);
}

std::optional<ChosenReceiver> SweepDialog::ChooseReceiver(int frequencyKHz) {
    return m_chooser ? m_chooser(this, frequencyKHz) : std::nullopt;
}

std::optional<std::uint32_t> SweepDialog::StripColour(int rxid) { return ShownStripColour(rxid); }
