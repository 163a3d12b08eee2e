#include "shell/CTolvaneApp.h"

#include "app/CDeviceDatabase.h"
#include "ui/DialogBackground.h"
#include "app/Language.h"
#include "shell/CTolvaneView.h"
#include "shell/DialogRegistry.h"
#include "app/DialogTable.h"
#include "devices/CDevicePanelDlg.h"
#include "platform/ITraceSink.h"
#include "plan/CDisplayDlg.h"
#include "plan/PlanLogModel.h"
#include "scan/PlanCalculation.h"
#include "shell/CMainFrame.h"
#include "shell/StopSignalClose.h"

#include <QApplication>

namespace {
constexpr const char* kTitle = "Sorel 4.0";
constexpr std::chrono::milliseconds kPlanStopWait{2000};
}

CTolvaneApp::CTolvaneApp() = default;

CTolvaneApp::~CTolvaneApp() = default;

bool CTolvaneApp::InitInstance() {
    QApplication::setApplicationName(kTitle);

    // A failed open has shown its error; the program runs on without a database.
    g_database.Open();

    m_clrDialogBk = DialogBkColor();
    m_dialogBackground = std::make_unique<DialogBackground>(m_clrDialogBk);
    qApp->installEventFilter(m_dialogBackground.get());

    RegisterDialogs(TheDialogTable());

    m_pMainWnd = std::make_unique<CMainFrame>(g_language);
    m_pView = new CTolvaneView;
    m_pMainWnd->SetView(m_pView);
    m_pMainWnd->SetDisplayBar(new CDisplayDlg);
    SetTraceSink(&g_planLog);  // frame texts of the link go to the display bar's log
    m_pMainWnd->SetCommandHandler([view = m_pView](int commandId) { view->OnCommand(commandId); });
    m_pView->OnInitialUpdate();
    // The frame closes only once the link's receive thread is gone.
    m_pMainWnd->SetReceiveThreadStop([](std::chrono::milliseconds limit) {
        return g_devicePanel == nullptr || g_devicePanel->StopReceiveThread(limit);
    });

    // Taken before the window shows: from then on a stop signal closes it.
    m_stopSignalClose = std::make_unique<StopSignalClose>(m_pMainWnd.get());

    m_pMainWnd->setWindowTitle(kTitle);
    m_pMainWnd->PlaceFromProfile();
    m_pMainWnd->showMaximized();
    return true;
}

int CTolvaneApp::ExitInstance(int exitCode) {
    // A plan search can run for many minutes: it is asked to stop, and the
    // program does not wait long for it.
    ThePlanCalculation().StopForExit(kPlanStopWait);
    SetTraceSink(nullptr);
    m_pView = nullptr;
    m_pMainWnd.reset();
    if (m_dialogBackground) qApp->removeEventFilter(m_dialogBackground.get());
    m_dialogBackground.reset();
    g_database.Close();
    return exitCode;
}
