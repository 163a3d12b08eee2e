#include "ui/CTiledDialog.h"

#include <QPainter>

CTiledDialog::CTiledDialog(QWidget* parent) : QDialog(parent) {
    m_background.SetBackgroundBitmap(IDB_DIALOG_BACKGROUND);
    QPalette colours = palette();
    colours.setColor(QPalette::WindowText, Qt::white);
    setPalette(colours);
}

void CTiledDialog::paintEvent(QPaintEvent* event) {
    QPainter painter(this);
    if (!m_background.TileBackground(painter, rect())) QDialog::paintEvent(event);
}
