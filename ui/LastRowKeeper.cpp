#include "ui/LastRowKeeper.h"

#include <QAbstractItemView>
#include <QScrollBar>

void LastRowKeeper::Install(QAbstractItemView* view) { new LastRowKeeper(view); }

LastRowKeeper::LastRowKeeper(QAbstractItemView* view) : QObject(view) {
    QScrollBar* bar = view->verticalScrollBar();
    // Only the operator's scrolling (arrows, page, wheel, dragging) decides
    // whether the list follows its end; the view's own adjustments do not.
    connect(bar, &QScrollBar::actionTriggered, this,
            [this, bar](int) { m_atEnd = bar->sliderPosition() >= bar->maximum(); });
    connect(bar, &QScrollBar::rangeChanged, this, [this, bar](int, int maximum) {
        if (m_atEnd) bar->setValue(maximum);
    });
}
