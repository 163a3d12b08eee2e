#pragma once
// The graph control of the scanning dialogs (control id 1130). All data and
// the mappings live in the PlotModel (Model()); this widget paints it double
// buffered and turns mouse input into sample picks reported to its parent
// (see scan/PlotMessages.h):
//   move (modes 0, 3)  inside the plot area: WM_PLOT_HOVER for the sample at
//                      or first above the cursor frequency
//   left (mode 3)      WM_PLOT_CLICK for that sample
//   right (modes 0, 3) over a sample: the "Set Frequency" menu, which posts
//                      WM_PLOT_SETFREQUENCY (PlotModel::SetFrequencyKhz)
// Hosts call InitBuffers after the control has its final size.

#include "platform/PlatformConstants.h"
#include "scan/PlotModel.h"

#include <QWidget>

class CPlotCtrl : public QWidget {
    Q_OBJECT
public:
    static constexpr int kControlId = 1130;

    explicit CPlotCtrl(QWidget* parent = nullptr, int controlId = kControlId);

    PlotModel& Model() { return m_model; }
    const PlotModel& Model() const { return m_model; }

    // Geometry for the current size and empty data arrays.
    bool InitBuffers(int xStep);
    void SetDisplayMode(int mode);
    void SetIndexWindow(int from, int to);
    void Redraw() { update(); }

    // The handlers, public so that tests can drive them with client points.
    void OnMouseMove(int x, int y);
    void OnLButtonDown(int x, int y);
    // Shows the menu when a sample is under the point; true when it did.
    bool OnRButtonDown(int x, int y);
    void OnSetFrequency();

protected:
    void paintEvent(QPaintEvent* event) override;
    void mouseMoveEvent(QMouseEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;

private:
    // Stores the point when it is inside and searches the mode's range.
    std::optional<int> Pick(int x, int y);
    void Report(UINT message, int index);

    PlotModel m_model;
};
