#pragma once
// An image button of the colour chooser: three frames (normal, highlighted,
// pressed), drawn centred.

#include <QPushButton>

class CColorChooserButton : public QPushButton {
    Q_OBJECT
public:
    CColorChooserButton(QSize frameSize, const QString& imageName, QWidget* parent = nullptr);
};
