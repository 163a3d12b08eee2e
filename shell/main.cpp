#include "shell/CTolvaneApp.h"
#include "shell/CommandLineAnswer.h"
#include "ui/CMessageBoxDlg.h"

#include <QApplication>

#include <cstdio>

int main(int argc, char* argv[]) {
    // Answered before the window system is reached, so also without a display.
    if (const auto answer = AnswerCommandLine({argv + 1, argv + argc})) {
        std::fputs(answer->text.c_str(), stdout);
        return answer->exitCode;
    }
    QApplication qtApp(argc, argv);
    InstallSystemMessageBoxes();
    CTolvaneApp app;
    if (!app.InitInstance()) return 1;
    return app.ExitInstance(qtApp.exec());
}
