/*
 * Runs the dialog modally and answers the model's host questions from the answers it was given.
 */
#include "scan/SweepDialog.h"

SweepDialog::SweepDialog(QWidget* parent, SweepDialogAnswers answers)
    : CTiledDialog(parent), m_answers(std::move(answers)) {}

// Only an accepted dialog gives IDOK; every other ending gives IDCANCEL.
int SweepDialog::DoModal() { return exec() == QDialog::Accepted ? IDOK : IDCANCEL; }

void SweepDialog::done(int result) {
    CloseModel();
    CTiledDialog::done(result);
}

// A missing answer function gives nothing.
std::optional<ChosenReceiver> SweepDialog::ChooseReceiver(int frequencyKHz) {
    return m_answers.chooseReceiver ? m_answers.chooseReceiver(this, frequencyKHz) : std::nullopt;
}

std::optional<std::uint32_t> SweepDialog::StripColour(int rxid) {
    return m_answers.stripColour ? m_answers.stripColour(rxid) : std::nullopt;
}
