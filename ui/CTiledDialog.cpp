/*
 * A QDialog that paints the dialog background tile and uses white window text. On the first show
 * it moves and resizes itself so that its frame fits the available area of its screen.
 */
#include "ui/CTiledDialog.h"

#include "ui/DialogPlacement.h"

#include <QPainter>
#include <QScreen>
#include <QShowEvent>
#include <QWindow>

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

namespace {

// Until the window system has framed the window its frame is unknown; this
// is about what window managers put around a dialog.
constexpr QMargins kEstimatedFrame{4, 30, 4, 4};

}  // namespace

void CTiledDialog::showEvent(QShowEvent* event) {
    QDialog::showEvent(event);
    // Only shows made by the application are handled; shows the window system sends on its own are
    // skipped.
    if (event->spontaneous() || !screen()) return;
    QMargins frame = windowHandle() ? windowHandle()->frameMargins() : QMargins();
    if (frame.isNull()) frame = kEstimatedFrame;
    const QRect outer = geometry().marginsAdded(frame);
    // Uniting with a one-pixel rectangle keeps the minimum size meaningful when the dialog has no
    // children.
    const QRect content = childrenRect().united(QRect(0, 0, 1, 1));
    const QSize minimumOuter(content.right() + 1 + frame.left() + frame.right(),
                             content.bottom() + 1 + frame.top() + frame.bottom());
    const QRect fitted = placement::FitDialogFrame(outer, minimumOuter, screen()->availableGeometry());
    // An unchanged frame means it already fits, so nothing is moved.
    if (fitted == outer) return;
    const QRect client = fitted.marginsRemoved(frame);
    if (client.size() != size()) {
        // A fixed-size dialog would clamp a plain resize to its fixed size, so its fixed size is
        // set anew.
        if (minimumSize() == maximumSize()) setFixedSize(client.size());
        else resize(client.size());
    }
    move(client.topLeft());
}
