#pragma once
// Where a dialog goes so that its frame is on the screen. A dialog larger
// than the screen's work area (the Spectrum Analyzer on a 1280x720 screen)
// would otherwise open with its lower edge and buttons out of reach. Its
// frame is moved into the work area; where it is still taller or wider, it
// gives up the empty margin below and right of its controls, never the
// controls themselves. A dialog whose controls alone do not fit keeps its
// caption on the screen, so it can still be moved and closed.

#include <QRect>
#include <QSize>

namespace placement {

// frame: the dialog's outer rectangle where it would open; minimumFrame: the
// outer size that still shows every control; workArea: the screen's
// available geometry. Returns the outer rectangle to use.
QRect FitDialogFrame(const QRect& frame, const QSize& minimumFrame, const QRect& workArea);

}  // namespace placement
