#pragma once
// The application: brings the process-wide services up in order, shows the
// main window maximised (a stop signal closes it as its close button does)
// and closes the database at exit. The caller owns the QApplication and runs
// its loop between InitInstance and ExitInstance.

#include <QColor>
#include <memory>

class CMainFrame;
class CTolvaneView;
class DialogBackground;
class StopSignalClose;

class CTolvaneApp {
public:
    CTolvaneApp();
    virtual ~CTolvaneApp();

    // True when the main window is up.
    bool InitInstance();
    // Returns the exit code to end the process with.
    int ExitInstance(int exitCode);

    QColor GetDialogBkColor() const { return m_clrDialogBk; }
    CMainFrame* MainWindow() const { return m_pMainWnd.get(); }
    CTolvaneView* View() const { return m_pView; }

private:
    QColor m_clrDialogBk;
    std::unique_ptr<DialogBackground> m_dialogBackground;
    std::unique_ptr<CMainFrame> m_pMainWnd;
    CTolvaneView* m_pView = nullptr;
    // Kept to the end: a stop signal while the program ends changes nothing.
    std::unique_ptr<StopSignalClose> m_stopSignalClose;
};
