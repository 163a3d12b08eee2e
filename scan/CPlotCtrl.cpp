/*
 * Implements the scanning graph widget: painting draws the image RenderPlot makes from the
 * PlotModel, and mouse input becomes sample picks in that model, reported to the parent window.
 * Pick stores the mouse point in the model only when it falls inside the plot area, then looks up
 * the cursor frequency within the current mode's pick range. Report passes the sample's text as a
 * pointer into a local string, which lives only until Report returns.
 */
#include "scan/CPlotCtrl.h"

#include "app/CommandIds.h"
#include "scan/PlotMessages.h"
#include "scan/PlotPainter.h"
#include "ui/CMenuEx.h"
#include "ui/ControlIds.h"

#include <QCursor>
#include <QMouseEvent>
#include <QPainter>

CPlotCtrl::CPlotCtrl(QWidget* parent, int controlId) : QWidget(parent) {
    SetControlId(this, controlId);
    setAttribute(Qt::WA_OpaquePaintEvent);  // the picture covers everything: no erase
    setMouseTracking(true);
    m_model.SetClientSize(width(), height());
    // The buffers built here fit the size the widget has at construction; hosts rebuild them
    // through InitBuffers once the final size is set.
    m_model.InitBuffers(m_model.m_xStep);
}

bool CPlotCtrl::InitBuffers(int xStep) {
    // Takes the widget's current size first, so the buffers match it.
    m_model.SetClientSize(width(), height());
    return m_model.InitBuffers(xStep);
}

void CPlotCtrl::SetDisplayMode(int mode) {
    m_model.SetDisplayMode(mode);
    update();
}

void CPlotCtrl::SetIndexWindow(int from, int to) {
    m_model.SetIndexWindow(from, to);
    update();
}

void CPlotCtrl::paintEvent(QPaintEvent*) {
    QPainter painter(this);
    painter.drawImage(0, 0, RenderPlot(m_model));
}

std::optional<int> CPlotCtrl::Pick(int x, int y) {
    if (!m_model.IsInside(x, y)) return std::nullopt;
    m_model.m_lastMouseX = x;
    m_model.m_lastMouseY = y;
    const auto [first, last] = m_model.PickRange();
    return m_model.FindSample(m_model.CursorFrequency(x), first, last);
}

void CPlotCtrl::Report(UINT message, int index) {
    const std::string text = m_model.SampleText(index);
    platform::SendWindowMessage(ParentWindowHandle(this), message, static_cast<WPARAM>(index),
                                reinterpret_cast<LPARAM>(text.c_str()));
}

void CPlotCtrl::OnMouseMove(int x, int y) {
    const int mode = m_model.m_displayMode;
    // Hover picks are reported only in spectrum and scan modes.
    if (mode != PlotModel::kSpectrum && mode != PlotModel::kScan) return;
    if (const auto index = Pick(x, y)) Report(WM_PLOT_HOVER, *index);
}

void CPlotCtrl::OnLButtonDown(int x, int y) {
    if (m_model.m_displayMode != PlotModel::kScan) return;
    if (const auto index = Pick(x, y)) Report(WM_PLOT_CLICK, *index);
}

bool CPlotCtrl::OnRButtonDown(int x, int y) {
    const int mode = m_model.m_displayMode;
    if (mode != PlotModel::kSpectrum && mode != PlotModel::kScan) return false;
    if (!Pick(x, y)) return false;
    CMenuEx menu;
    menu.LoadMenu(menus::kMenuPlotContext);
    QMenu* popup = menu.GetSubMenu(0);
    if (!popup) return false;
    // Only the Set Frequency entry acts; closing the menu or picking anything else still counts as
    // shown.
    if (CMenuEx::TrackPopupMenu(popup, QCursor::pos()) == ID_SET_FREQUENCY) OnSetFrequency();
    return true;
}

void CPlotCtrl::OnSetFrequency() {
    // Nothing is posted when the model has no frequency to set.
    if (const auto khz = m_model.SetFrequencyKhz()) {
        platform::PostWindowMessage(ParentWindowHandle(this), WM_PLOT_SETFREQUENCY, 0, static_cast<LPARAM>(*khz));
    }
}

void CPlotCtrl::mouseMoveEvent(QMouseEvent* event) {
    const QPoint at = event->position().toPoint();
    OnMouseMove(at.x(), at.y());
    QWidget::mouseMoveEvent(event);
}

void CPlotCtrl::mousePressEvent(QMouseEvent* event) {
    const QPoint at = event->position().toPoint();
    if (event->button() == Qt::LeftButton) OnLButtonDown(at.x(), at.y());
    if (event->button() == Qt::RightButton) OnRButtonDown(at.x(), at.y());
    // Every press is accepted, so no mouse press on the plot reaches the parent widget.
    event->accept();
}
