#pragma once
// The window side the sweep dialogs share: a modal run whose every way of
// ending closes the dialog's model first, and the host side of that model:
// the receiver a frequency goes to and the colour of the strip that shows a
// receiver come from the answers the dialog was given. Each dialog adds its controls and its refresh.

#include "ui/CTiledDialog.h"
#include "platform/MessageWindow.h"
#include "scan/SweepDialogAnswers.h"

#include <cstdint>
#include <optional>

class SweepDialog : public CTiledDialog, public platform::MessageWindow, protected ISweepDialogHost {
public:
    int DoModal();
    // A sweep or a scan must not outlive the dialog: the model is closed first.
    void done(int result) override;

protected:
    SweepDialog(QWidget* parent, SweepDialogAnswers answers);

    // Ends what the model still runs and resumes the live reports.
    virtual void CloseModel() = 0;

    std::optional<ChosenReceiver> ChooseReceiver(int frequencyKHz) override;
    std::optional<std::uint32_t> StripColour(int rxid) override;

private:
    SweepDialogAnswers m_answers;
};
