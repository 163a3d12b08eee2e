#pragma once
// A horizontal two-thumb slider selecting [left, right] of [min, max] by
// dragging a thumb or the span between them, or with the arrow keys. Every
// change is sent to the parent as RANGE_CHANGED; the parent reads the range
// back with GetRange.

#include "ui/RangeSliderMessages.h"
#include "ui/RangeSliderModel.h"

#include <QWidget>

class CRangeSlider : public QWidget {
    Q_OBJECT
public:
    static constexpr int kControlId = 1168;

    explicit CRangeSlider(QWidget* parent = nullptr, int controlId = kControlId);

    void SetMinMax(double a, double b);
    void SetRange(double left, double right);
    void GetRange(double& left, double& right) const { m_model.GetRange(left, right); }

    const RangeSliderModel& Model() const { return m_model; }

protected:
    void paintEvent(QPaintEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;
    void mouseMoveEvent(QMouseEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;
    void focusInEvent(QFocusEvent* event) override;
    void focusOutEvent(QFocusEvent* event) override;

private:
    void SendRangeChanged(int thumbCode);

    RangeSliderModel m_model;
};
