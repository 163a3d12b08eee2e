/*
 * Runs a box until it is answered: exec() when it may take the keyboard, else a modeless show and
 * a local event loop that ends on finished.
 */
#include "platform/widgets/RunMessageBox.h"

#include <QDialog>
#include <QEventLoop>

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
    box.show();
    loop.exec(QEventLoop::DialogExec);
    return result;
}

}  // namespace platform
