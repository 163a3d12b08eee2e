#pragma once
// How the sweep dialogs ask which receiver a picked frequency goes to. The
// program asks the operator through the Select Device dialog; tests script it.

#include "scan/ISweepDialogHost.h"

#include <functional>
#include <optional>

class QWidget;

using ReceiverChooser = std::function<std::optional<ChosenReceiver>(QWidget* parent, int frequencyKHz)>;

// The Select Device dialog: the chosen receiver and the frequency on its grid.
ReceiverChooser SelectDeviceChooser();
