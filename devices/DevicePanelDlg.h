#pragma once
// The device panel: the view's one child, holding the status and Refresh
// Device buttons and the 64 channel strips, one shown per configured
// receiver in ID order. Its timers run link control.

#include "devices/ChannelPanelDlg.h"
#include "devices/PanelMessageHandler.h"
#include "link/LinkControl.h"
#include "platform/MessageWindow.h"

#include <QWidget>
#include <chrono>

class PngButton;
class QPushButton;
class QScrollArea;

class CDevicePanelDlg : public QWidget, public platform::MessageWindow, public ILinkControlHost {
    Q_OBJECT

public:
    static constexpr int IDC_REFRESH_DEVICE = 1056;
    static constexpr int IDC_STATUS = 1060;

    explicit CDevicePanelDlg(QWidget* parent);
    ~CDevicePanelDlg() override;

    // Hides every strip, then shows strip k for the k-th row of Device1 in ID
    // order (at most 64 rows).
    void ReloadChannelStrips() override;

    // Number of strips shown now.
    int VisibleStripCount() const;

    // Timers 1, 40 and 80 are link control's.
    void OnTimer(UINT id) override;

    // Link control's operations, under the panel's names.
    void StartLink() { m_linkControl.StartLink(); }
    void Disconnect() { m_linkControl.Disconnect(); }
    void StartStatusPoll() { m_linkControl.StartStatusPoll(); }
    void OnRefreshDevice() { m_linkControl.OnRefreshDevice(); }
    // For the frame's close: see LinkControl::StopReceiveThread.
    bool StopReceiveThread(std::chrono::milliseconds limit) { return m_linkControl.StopReceiveThread(limit); }
    LinkControl& Link() { return m_linkControl; }

    // The status caption from g_language and m_statusConnected.
    void SetLanguage();
    // The link state the status button shows (1 connected, 0 not).
    void SetStatusConnected(int connected);
    PngButton* StatusButton() const { return m_statusButton; }
    QPushButton* RefreshButton() const { return m_refreshButton; }

    int m_statusConnected = 0;  // 1 once the unit has answered the hello

    // ILinkControlHost
    int RunSearchDialog() override;
    int RunActionDialog(int actionCode) override;
    bool RefreshIndicator(int rxid) override;
    void ResetStripsAfterDisconnect() override;
    void ShowDisconnected() override;
    void StartPollRetryTimer() override;
    void StopPollRetryTimer() override;

    // Requests from other threads (PanelMessages.h).
    LRESULT OnMessage(UINT message, WPARAM wParam, LPARAM lParam) override {
        return HandlePanelMessage(*this, message, wParam, lParam);
    }

protected:
    void resizeEvent(QResizeEvent* event) override;

private:
    void CreateChannelStrips();

    QScrollArea* m_scrollArea;
    QWidget* m_stripArea;
    PngButton* m_statusButton;
    QPushButton* m_refreshButton;
    LinkControl m_linkControl{*this};
};

// The one device panel; null until the view has created it.
extern CDevicePanelDlg* g_devicePanel;
