#pragma once
// The device panel: the view's one child, holding six buttons and the 64
// channel strips, one shown per checked Device1 row in ID order, over a tiled
// background that scrolls with them. Its timers run link control.

#include "devices/CChannelPanelDlg.h"
#include "devices/PanelScroll.h"
#include "devices/PanelEffectsPoster.h"
#include "devices/PanelMessageHandler.h"
#include "devices/StripRefreshQueue.h"
#include "link/LinkControl.h"
#include "link/ReplyDispatcher.h"
#include "platform/MessageWindow.h"

#include <QWidget>
#include <chrono>
#include <vector>

class PngButton;
class QScrollArea;
class PanelContent;

class CDevicePanelDlg : public QWidget,
                        public platform::MessageWindow,
                        public ILinkControlHost,
                        private IPanelMessageTarget {
    Q_OBJECT

public:
    static constexpr int IDC_ADD_DEVICE = 1055;
    static constexpr int IDC_REFRESH_DEVICE = 1056;
    static constexpr int IDC_DEVICE_SETTING = 1057;
    static constexpr int IDC_SPECTRUM = 1058;
    static constexpr int IDC_RF_SCAN = 1059;
    static constexpr int IDC_STATUS = 1060;

    explicit CDevicePanelDlg(QWidget* parent);
    ~CDevicePanelDlg() override;

    // Hides every strip, then shows strip k for the k-th checked row of
    // Device1 in ID order (at most 64 rows); skipped rows are reported once.
    // When Device1 cannot be read, the strips stay as they were.
    void ReloadChannelStrips() override;

    // Number of strips shown now.
    int VisibleStripCount() const;

    // Timers 1, 40 and 80 are link control's.
    void OnTimer(UINT id) override;

    // Link control's operations, under the panel's names.
    void StartLink() { m_linkControl.StartLink(); }
    void Disconnect() { m_linkControl.Disconnect(); }
    void StartStatusPoll() { m_linkControl.StartStatusPoll(); }
    // For the frame's close: see LinkControl::StopReceiveThread.
    bool StopReceiveThread(std::chrono::milliseconds limit) { return m_linkControl.StopReceiveThread(limit); }
    LinkControl& Link() { return m_linkControl; }

    // Button captions and the strips' captions in g_language; the status
    // caption follows m_statusConnected.
    void SetLanguage();
    // The link state the status button shows (1 connected and lit, 0 not,
    // STATUS_CLOSING while the link closes).
    void SetStatusConnected(int connected) override;
    PngButton* StatusButton() const { return m_btnStatus; }
    PngButton* RefreshButton() const { return m_btnRefresh; }
    PngButton* AddDeviceButton() const { return m_btnAddDevice; }
    PngButton* DeviceSettingButton() const { return m_btnDeviceSetting; }
    PngButton* SpectrumButton() const { return m_btnSpectrum; }
    PngButton* RfScanButton() const { return m_btnRfScan; }

    // Button handlers: each stores its pending action code, as the menu's
    // command does; link control carries it out (its dialog opens through
    // the dialog table) once the link is not closing.
    void OnAddDevice();
    void OnRefreshDevice();
    void OnDeviceSetting();
    void OnSpectrum();
    void OnRfScan();

    // Vertical scrolling by a scroll code (PanelScroll.h).
    void ScrollBy(int code);
    // Scroll position (1 at the top) and the bar's information now.
    ScrollInfo CurrentScrollInfo() const;
    QScrollArea* ScrollArea() const { return m_scrollArea; }

    // Carries out the strip refreshes the receive thread asked for, each
    // receiver's in the order they were asked.
    void DrainStripRefreshes() override;
    // The reply decoder's window effects, addressed to this panel.
    PanelEffectsPoster& Effects() { return m_effects; }

    int m_statusConnected = 0;  // 1 once the unit has answered the hello

    // ILinkControlHost
    int RunSearchDialog() override;
    int RunActionDialog(int actionCode) override;
    bool RefreshIndicator(int rxid) override;
    void ResetStripsAfterDisconnect(const std::vector<int>& renamed) override;
    void ShowDisconnected() override;
    void ShowClosing() override;
    void StartPollRetryTimer() override;
    void StopPollRetryTimer() override;

    // Requests from other threads (PanelMessages.h).
    LRESULT OnMessage(UINT message, WPARAM wParam, LPARAM lParam) override {
        return HandlePanelMessage(*this, message, wParam, lParam);
    }

protected:
    // A resize of the scrolled view fits the content and returns to the top.
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void CreateChannelStrips();
    PngButton* CreateButton(int controlId, int x);
    void FitContent();

    QScrollArea* m_scrollArea;
    PanelContent* m_content;
    PngButton* m_btnStatus = nullptr;
    PngButton* m_btnRfScan = nullptr;
    PngButton* m_btnSpectrum = nullptr;
    PngButton* m_btnDeviceSetting = nullptr;
    PngButton* m_btnRefresh = nullptr;
    PngButton* m_btnAddDevice = nullptr;
    int m_shownStrips = 0;
    // The receive path: the decoder and its effects belong to this panel and
    // outlive the link's receive thread (declared before it, ended first).
    StripRefreshQueue m_stripRefreshes;
    PanelEffectsPoster m_effects{m_stripRefreshes};
    ReplyDispatcher m_replyDecoder{m_effects};
    LinkControl m_linkControl{*this};
};

// The one device panel; null until the view has created it.
extern CDevicePanelDlg* g_devicePanel;
