#pragma once
// A dialog whose background is the dialog bitmap tiled over its client area,
// behind white label text: the device-management and scanning dialogs derive
// from it. Without the bitmap the system's background stays.

#include "ui/CTiledBackground.h"

#include <QDialog>

class CTiledDialog : public QDialog {
    Q_OBJECT

public:
    explicit CTiledDialog(QWidget* parent = nullptr);

    const CTiledBackground& Background() const { return m_background; }

protected:
    void paintEvent(QPaintEvent* event) override;
    // Keeps the frame on the screen when the dialog opens.
    void showEvent(QShowEvent* event) override;

private:
    CTiledBackground m_background;
};
