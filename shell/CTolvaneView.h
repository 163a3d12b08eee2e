#pragma once
// The main window's client: at its initial update it takes the target address
// from the profile, loads the band catalogue and creates the device panel,
// which then fills it. Menu commands only store a pending action code.

#include <QWidget>
#include <cstdint>

class CDevicePanelDlg;

class CTolvaneView : public QWidget {
    Q_OBJECT

public:
    explicit CTolvaneView(QWidget* parent = nullptr);

    // Runs once: a second call keeps the existing panel and changes nothing.
    void OnInitialUpdate();

    // A menu command: stores its pending action code. False for an id that is
    // no command of the view.
    bool OnCommand(int commandId);

    CDevicePanelDlg* DevicePanel() const { return m_panel; }

protected:
    void resizeEvent(QResizeEvent* event) override;

private:
    void FitPanel();

    std::uint8_t m_bInitialized = 0;
    CDevicePanelDlg* m_panel = nullptr;
};
