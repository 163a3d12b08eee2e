#pragma once
// Draws a PlotModel: grid, the traces of the display mode, labels. Reads the
// model only (apart from the scan's draw copies) and holds the model's lock
// from the traces to the end of the labels, so AddValue never changes data in
// the middle of a picture.

#include <QImage>
#include <QSize>

class PlotModel;
class QPainter;

// Paints the whole client area (the model's client size) into painter.
void PaintPlot(QPainter& painter, PlotModel& model);

// The picture of the plot at the model's client size.
QImage RenderPlot(PlotModel& model);
