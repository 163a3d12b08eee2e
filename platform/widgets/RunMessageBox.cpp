#include "platform/widgets/RunMessageBox.h"

#include "platform/widgets/BoxPlacement.h"

#include <QApplication>
#include <QDialog>
#include <QEventLoop>
#include <QGuiApplication>
#include <QWindow>

namespace platform {

int RunMessageBox(QDialog& box) {
    if (!box.testAttribute(Qt::WA_ShowWithoutActivating)) return box.exec();
    box.setWindowModality(Qt::NonModal);
    int result = QDialog::Rejected;
    QEventLoop loop;
    QObject::connect(&box, &QDialog::finished, &loop, [&](int finished) {
        result = finished;
        loop.quit();
    });
    // The operator has turned to another window of this program: the box is
    // shown again, modal, and as the newest box it takes the keyboard. Done
    // as the window system tells of the turn, before the click that made it
    // reaches the window the box is to block. Turned to itself, or to
    // another box, it is answered as it is.
    const auto takeKeyboard = [&box](QWindow* turnedTo) {
        if (turnedTo == nullptr || !IsWindowBelowBoxes(*turnedTo) || !box.isVisible() || box.isModal()) return;
        box.hide();
        box.setAttribute(Qt::WA_ShowWithoutActivating, false);
        box.setWindowModality(Qt::ApplicationModal);
        box.show();
    };
    QObject::connect(qApp, &QGuiApplication::focusWindowChanged, &loop, takeKeyboard);
    box.show();
    loop.exec(QEventLoop::DialogExec);
    return result;
}

}  // namespace platform
