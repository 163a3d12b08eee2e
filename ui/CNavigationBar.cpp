/*
 * Gives the widget the object name "NavigationBar"; nothing else.
 */
#include "ui/CNavigationBar.h"

#include <QWidget>

CNavigationBar::CNavigationBar(QWidget* parent) : QWidget(parent) {
    setObjectName("NavigationBar");
}
