#include "app/TolvaneApp.h"
#include "platform/widgets/QtMessageBoxes.h"

#include <QApplication>

int main(int argc, char* argv[]) {
    QApplication qtApp(argc, argv);
    platform::InstallQtMessageBoxes();
    CTolvaneApp app;
    if (!app.InitInstance()) return 1;
    return app.ExitInstance(qtApp.exec());
}
