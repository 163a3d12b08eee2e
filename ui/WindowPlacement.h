#pragma once
// The main window's normal geometry, the one a restore from maximised goes
// back to. It is kept in the profile when the window closes; on start the
// stored one is used when it still fits the screen, otherwise a size that
// fits the screen, centred on it.

#include <QRect>
#include <QSize>
#include <optional>

namespace placement {

// The stored geometry ([MainFrame] NormalLeft, NormalTop, NormalWidth,
// NormalHeight), or nothing when a value is missing or not an integer, or the
// size is not positive.
std::optional<QRect> LoadNormalGeometry();
bool SaveNormalGeometry(const QRect& geometry);

// What to give the window before it is first shown. workArea may be empty
// (no screen known): then the stored geometry or a fixed default is used.
QRect InitialNormalGeometry(const std::optional<QRect>& stored, const QRect& workArea, const QSize& minimum);

}  // namespace placement
