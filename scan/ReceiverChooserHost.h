#pragma once
// The host side the sweep dialogs share: the receiver a frequency goes to
// comes from their chooser (Select Device unless a test gives another), and a
// marker takes the colour of the strip that shows its receiver. Each dialog
// adds its own refresh.

#include "scan/ReceiverChooser.h"

class ReceiverChooserHost : public ISweepDialogHost {
protected:
    ReceiverChooserHost(QWidget* dialog, ReceiverChooser chooser);

    std::optional<ChosenReceiver> ChooseReceiver(int frequencyKHz) override;
    std::optional<std::uint32_t> StripColour(int rxid) override;

private:
    QWidget* m_dialog;  // the parent of the chooser's dialog
    ReceiverChooser m_chooser;
};
