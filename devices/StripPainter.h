#pragma once
// Draws a channel strip's labels, meters and indicators at their places on
// the strip's 1000 x 60 surface (the background is already tiled).

#include "devices/ChannelStripModel.h"
#include "devices/StripRules.h"

#include <array>
#include <string>

class QPainter;
class QPoint;

void PaintStrip(QPainter& painter, const StripView& view, const StripCaptionTexts& captions,
                bool batteryLabelRed);

// Whether a point of the strip lies on a meter cell or an indicator: those
// are buttons that take the mouse themselves, so the strip's own clicks do
// not reach there.
bool IsStripButtonAt(const QPoint& point);
