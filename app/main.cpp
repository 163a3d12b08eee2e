/*
 * Starts the application: installs the message-box handling, shows an empty maximized main window
 * and runs the event loop.
 */
#include "ui/CMessageBoxDlg.h"

#include <QApplication>
#include <QMainWindow>

int main(int argc, char* argv[]) {
    QApplication app(argc, argv);
    InstallSystemMessageBoxes();
    QMainWindow window;
    window.setWindowTitle("Sorel 4.0");
    window.showMaximized();
    return app.exec();
}
