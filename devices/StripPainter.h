#pragma once
// Draws a channel strip's labels, meters and indicators at their places on
// the strip's 1000 x 60 surface (the background is already tiled).

#include "devices/ChannelStripModel.h"
#include "devices/StripRules.h"

#include <array>
#include <string>

class QPainter;

void PaintStrip(QPainter& painter, const StripView& view, const StripCaptionTexts& captions,
                bool batteryLabelRed);
