#pragma once
// The device panel: the view's one child, holding the 64 channel strips, one
// shown per configured receiver in ID order.

#include "devices/ChannelPanelDlg.h"
#include "devices/PanelMessageHandler.h"
#include "platform/MessageWindow.h"

#include <QWidget>
#include <string>

class QScrollArea;

class CDevicePanelDlg : public QWidget, public platform::MessageWindow {
    Q_OBJECT

public:
    explicit CDevicePanelDlg(QWidget* parent);
    ~CDevicePanelDlg() override;

    // Hides every strip, then shows strip k for the k-th row of Device1 in ID
    // order (at most 64 rows).
    void ReloadChannelStrips();

    // Number of strips shown now.
    int VisibleStripCount() const;

    // Requests from other threads (PanelMessages.h).
    LRESULT OnMessage(UINT message, WPARAM wParam, LPARAM lParam) override {
        return HandlePanelMessage(*this, message, wParam, lParam);
    }
    int m_statusConnected = 0;    // 1 once the unit has answered the hello
    std::string m_statusCaption;  // the status button's caption

protected:
    void resizeEvent(QResizeEvent* event) override;

private:
    void CreateChannelStrips();

    QScrollArea* m_scrollArea;
    QWidget* m_stripArea;
};

// The one device panel; null until the view has created it.
extern CDevicePanelDlg* g_devicePanel;
