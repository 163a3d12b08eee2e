#pragma once

#include <QPushButton>

// An image button of the colour chooser: three frames (normal, highlighted,
// pressed), drawn centred.
class CColorChooserButton : public QPushButton {
    Q_OBJECT
public:
    CColorChooserButton(QSize frameSize, const QString& imageName, QWidget* parent = nullptr);
};
