#pragma once
// A plain main window: hosts the view and offers its commands in a menu bar.

#include <QMainWindow>

class CTolvaneView;

class CPlainMainFrame : public QMainWindow {
public:
    CPlainMainFrame();

    // The view this frame hosts, or nullptr.
    CTolvaneView* GetActiveView() const;

private:
    void AddMenus();
};
