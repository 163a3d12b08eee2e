#include "shell/CTolvaneApp.h"
#include "ui/CMessageBoxDlg.h"

#include <QApplication>

int main(int argc, char* argv[]) {
    QApplication qtApp(argc, argv);
    InstallSystemMessageBoxes();
    CTolvaneApp app;
    if (!app.InitInstance()) return 1;
    return app.ExitInstance(qtApp.exec());
}
