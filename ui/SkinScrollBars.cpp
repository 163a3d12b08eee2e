/*
 * Draws scroll bars through a proxy style that paints only the scroll bar control and hands every
 * other control to the base style. The positions of buttons and handle still come from the base
 * style's subControlRect; this code only picks colours and the arrow shape. One style object is
 * created on first use, parented to the application and shared by every bar UseSkinScrollBars
 * touches.
 */
#include "ui/SkinScrollBars.h"

#include <QAbstractScrollArea>
#include <QApplication>
#include <QPainter>
#include <QPolygon>
#include <QProxyStyle>
#include <QScrollBar>
#include <QStyleOptionSlider>
#include <QTransform>

#include <algorithm>

namespace {

const QColor kGroove(223, 227, 232);
const QColor kButton(201, 208, 216);
const QColor kButtonDown(170, 180, 192);
const QColor kArrow(52, 64, 79);
const QColor kHandle(93, 111, 134);
const QColor kHandleActive(70, 86, 107);
const QColor kHandleEdge(52, 64, 79);

// A triangle pointing away from the groove's middle, centred in the button.
void DrawArrow(QPainter& painter, const QRect& button, Qt::ArrowType direction) {
    // The triangle's half-size is a quarter of the button's shorter side, at least 2: a 16 by 16
    // button gives an upward triangle from (-4, 2) and (4, 2) to (0, -3).
    const int r = std::max(2, std::min(button.width(), button.height()) / 4);
    const QPolygon up({QPoint(-r, r / 2), QPoint(r, r / 2), QPoint(0, -r / 2 - 1)});
    // Rotating clockwise from the upward shape, 90 points right and 270 points left.
    const int turn = direction == Qt::DownArrow    ? 180
                     : direction == Qt::LeftArrow  ? 270
                     : direction == Qt::RightArrow ? 90
                                                   : 0;
    QTransform place;
    place.translate(button.center().x(), button.center().y());
    place.rotate(turn);
    painter.setPen(Qt::NoPen);
    painter.setBrush(kArrow);
    painter.drawPolygon(place.map(up));
}

class ScrollBarStyle : public QProxyStyle {
public:
    void drawComplexControl(ComplexControl control, const QStyleOptionComplex* option, QPainter* painter,
                            const QWidget* widget) const override {
        const auto* bar = qstyleoption_cast<const QStyleOptionSlider*>(option);
        if (control != CC_ScrollBar || bar == nullptr) {
            QProxyStyle::drawComplexControl(control, option, painter, widget);
            return;
        }
        // Saved and restored so the pen and brush set here do not leak into the widget's later
        // painting.
        painter->save();
        painter->fillRect(bar->rect, kGroove);
        const bool vertical = bar->orientation == Qt::Vertical;
        const auto button = [&](SubControl part, Qt::ArrowType direction) {
            const QRect rect = subControlRect(control, bar, part, widget);
            if (rect.isEmpty()) return;
            // A button shows pressed only while it is the active part and the bar is sunken.
            const bool down = (bar->activeSubControls & part) && (bar->state & State_Sunken);
            painter->fillRect(rect, down ? kButtonDown : kButton);
            DrawArrow(*painter, rect, direction);
        };
        button(SC_ScrollBarSubLine, vertical ? Qt::UpArrow : Qt::LeftArrow);
        button(SC_ScrollBarAddLine, vertical ? Qt::DownArrow : Qt::RightArrow);
        // A bar with nothing to scroll has no handle.
        if (bar->maximum > bar->minimum) {
            const QRect handle = subControlRect(control, bar, SC_ScrollBarSlider, widget);
            const bool active = (bar->activeSubControls & SC_ScrollBarSlider) && (bar->state & State_Sunken);
            painter->setPen(kHandleEdge);
            painter->setBrush(active ? kHandleActive : kHandle);
            // Shrunk so the one-pixel outline, which reaches one pixel past the rectangle's right
            // and bottom, leaves a groove margin on every side.
            painter->drawRect(handle.adjusted(1, 1, -2, -2));
        }
        painter->restore();
    }
};

}  // namespace

QStyle* SkinScrollBarStyle() {
    static QStyle* style = [] {
        auto* created = new ScrollBarStyle;
        created->setParent(qApp);  // lives as long as the application
        return created;
    }();
    return style;
}

void UseSkinScrollBars(QAbstractScrollArea* view) {
    for (QScrollBar* bar : {view->verticalScrollBar(), view->horizontalScrollBar()}) {
        bar->setStyle(SkinScrollBarStyle());
    }
}
