/*
 * Makes a flat push button fixed to one frame's size when an image name is given; with an empty
 * name the size is left to the layout.
 */
#include "ui/CColorChooserButton.h"

CColorChooserButton::CColorChooserButton(QSize frameSize, const QString& imageName, QWidget* parent)
    : QPushButton(parent) {
    setFlat(true);
    if (!imageName.isEmpty()) setFixedSize(frameSize);
}
