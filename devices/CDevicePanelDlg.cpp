/*
 * Builds the device panel, a scroll area that scrolls only vertically. Its content widget carries
 * five action buttons, a status button and the 64 channel strips over a tiled background. The
 * constructor registers the panel as g_devicePanel, connects the reply decoder to link control,
 * creates the strips and buttons, and starts link control's timers; OnTimer hands every timer on
 * to link control. As link control's host, the panel opens dialogs through the dialog table and
 * updates the strips and the status button. Strip refreshes queued in m_stripRefreshes are carried
 * out by DrainStripRefreshes, while the action buttons only store a pending action code.
 */
#include "devices/CDevicePanelDlg.h"

#include "app/DeviceRows.h"
#include "app/DialogTable.h"
#include "app/Language.h"
#include "app/PendingAction.h"
#include "ui/ControlResources.h"
#include "ui/PngButton.h"

#include <QEvent>
#include <QPainter>
#include <QScrollArea>
#include <QScrollBar>
#include <QVBoxLayout>

#include <algorithm>

// Set by the constructor and cleared by the destructor, but only while it still points at that
// panel.
CDevicePanelDlg* g_devicePanel = nullptr;

// The scrolled surface: buttons and strips at their content positions over
// the tiled background, which therefore moves with them.
class PanelContent : public QWidget {
public:
    explicit PanelContent(QWidget* parent = nullptr) : QWidget(parent) {
        // The bitmap is loaded once here. When tiling fails, paintEvent falls back to the window
        // colour.
        m_background.SetBackgroundBitmap(IDP_PANEL_BACKGROUND);
    }

protected:
    void paintEvent(QPaintEvent*) override {
        QPainter painter(this);
        if (!m_background.TileBackground(painter, rect())) painter.fillRect(rect(), palette().window());
    }

private:
    CTiledBackground m_background;
};

namespace {
constexpr int kButtonWidth = 120;
constexpr int kButtonHeight = 24;
// The content is never narrower than one strip plus a STRIP_LEFT margin on each side; a wider
// viewport widens it.
constexpr int kContentWidth = STRIP_LEFT + STRIP_WIDTH + STRIP_LEFT;
}  // namespace

CDevicePanelDlg::CDevicePanelDlg(QWidget* parent)
    : QWidget(parent), m_scrollArea(new QScrollArea(this)), m_content(new PanelContent) {
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->addWidget(m_scrollArea);
    m_scrollArea->setFrameShape(QFrame::NoFrame);
    // Only vertically, and only through its bar: a line is one pixel, and
    // neither the keys nor the wheel over the content scroll it.
    m_scrollArea->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
    // Because horizontal scrolling is off and the content keeps its own size, FitContent alone
    // decides the content's size.
    m_scrollArea->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    m_scrollArea->setWidgetResizable(false);
    m_scrollArea->setWidget(m_content);
    m_scrollArea->verticalScrollBar()->setSingleStep(1);
    // The viewport filter handles resizes and wheel events, and the scroll area's filter handles
    // key presses; both are handled in eventFilter.
    m_scrollArea->viewport()->installEventFilter(this);
    m_scrollArea->installEventFilter(this);

    // The panel registers itself before the strips and the link are set up, so that code reaching
    // g_devicePanel during setup finds it.
    g_devicePanel = this;
    m_effects.SetPanel(Handle());
    m_linkControl.SetReplyDecoder(&m_replyDecoder);
    // This must come before SetLanguage, which dereferences the buttons that CreateChannelStrips
    // creates.
    CreateChannelStrips();
    SetTimer(LinkControl::TIMER_PENDING_ACTION, LinkControl::PENDING_ACTION_PERIOD_MS);
    SetTimer(LinkControl::TIMER_OFFLINE_CHECK, LinkControl::OFFLINE_CHECK_PERIOD_MS);
    SetLanguage();
}

CDevicePanelDlg::~CDevicePanelDlg() {
    // The receive thread may be waiting for a notice it sent to this panel:
    // end it while serving the UI queue, before the members go.
    m_linkControl.StopReceiveThread(std::chrono::seconds(2));
    // The strips go with their parent; nothing may reach them afterwards.
    g_channelStrips.fill(nullptr);
    // Another panel that has since registered itself is left in place.
    if (g_devicePanel == this) g_devicePanel = nullptr;
}

void CDevicePanelDlg::OnTimer(UINT id) { m_linkControl.OnTimer(id); }

void CDevicePanelDlg::SetLanguage() {
    struct Caption {
        PngButton* button;
        const char* english;
        const char* chinese;
    };
    const Caption captions[] = {
        {m_btnAddDevice, "Add Device", "增加设备"},
        {m_btnRefresh, "Refresh Device", "刷新设备"},
        {m_btnDeviceSetting, "Device Setting", "设备设置"},
        {m_btnSpectrum, "Spectrum", "频率扫描"},
        {m_btnRfScan, "RF Scan", "射频扫描"},
    };
    // Any language other than 1 or 2 leaves every caption as it is.
    if (g_language != 1 && g_language != 2) return;
    for (const Caption& caption : captions)
        caption.button->setText(QString::fromUtf8(g_language == 1 ? caption.english : caption.chinese));
    // When StatusCaption gives no caption for this state, the status button keeps its current
    // text.
    if (const auto caption = StatusCaption(m_statusConnected, g_language))
        m_btnStatus->setText(QString::fromStdString(*caption));
    // The status button is repainted even when its text is unchanged, so a lit flag set by
    // SetStatusConnected still shows.
    m_btnStatus->update();
    for (CChannelPanelDlg* strip : g_channelStrips) {
        if (strip != nullptr) strip->SetCaptions(g_language);
    }
}

// --- link control's host -----------------------------------------------------

int CDevicePanelDlg::RunSearchDialog() { return TheDialogTable().Run(ACTION_CONNECT, this); }

int CDevicePanelDlg::RunActionDialog(int actionCode) { return TheDialogTable().Run(actionCode, this); }

bool CDevicePanelDlg::RefreshIndicator(int rxid) {
    // Returns true when at least one shown strip holds rxid. False tells the host that no strip
    // shows this receiver.
    return ForEachShownStripOf(rxid, [rxid](CChannelPanelDlg& strip) { strip.RefreshIndicator(rxid); }) > 0;
}

// Only shown strips are touched. Every one has its indicator turned off and its meters reset, but
// only the device IDs listed in renamed get their name label rebuilt.
void CDevicePanelDlg::ResetStripsAfterDisconnect(const std::vector<int>& renamed) {
    for (CChannelPanelDlg* strip : g_channelStrips) {
        if (strip == nullptr || !strip->m_inUse) continue;
        strip->SetIndicatorOff();
        strip->ResetMeters(strip->m_deviceId);
        if (std::find(renamed.begin(), renamed.end(), strip->m_deviceId) != renamed.end()) {
            strip->UpdateNameLabel(strip->m_deviceId);
        }
    }
}

void CDevicePanelDlg::SetStatusConnected(int connected) {
    m_statusConnected = connected;
    // Only 1 lights the button; both 0 and STATUS_CLOSING leave it unlit. SetLanguage then sets
    // the matching caption.
    m_btnStatus->m_checked = connected == 1;  // the lit face
    SetLanguage();
}

void CDevicePanelDlg::ShowDisconnected() { SetStatusConnected(0); }

void CDevicePanelDlg::ShowClosing() { SetStatusConnected(STATUS_CLOSING); }

void CDevicePanelDlg::StartPollRetryTimer() { SetTimer(LinkControl::TIMER_POLL_RETRY, LinkControl::POLL_RETRY_PERIOD_MS); }

void CDevicePanelDlg::StopPollRetryTimer() { KillTimer(LinkControl::TIMER_POLL_RETRY); }

void CDevicePanelDlg::DrainStripRefreshes() {
    // Within one receiver, the refreshes run in the order they were queued. A name update reaches
    // every shown strip of that receiver. The other refreshes go only to the first strip holding
    // that ID, shown or not, and are dropped when there is none.
    m_stripRefreshes.Drain([](int rxid, const StripRefreshQueue::Order& order) {
        for (const StripRefreshQueue::Refresh refresh : order) {
            if (refresh == StripRefreshQueue::UPDATE_NAME) {
                ForEachShownStripOf(rxid, [rxid](CChannelPanelDlg& strip) { strip.UpdateNameLabel(rxid); });
                continue;
            }
            CChannelPanelDlg* strip = FirstStripOf(rxid);
            if (strip == nullptr) continue;
            switch (refresh) {
            case StripRefreshQueue::REFRESH_ALL: strip->RefreshAll(rxid); break;
            case StripRefreshQueue::REFRESH_LEVELS: strip->RefreshLevels(rxid); break;
            case StripRefreshQueue::REFRESH_INDICATOR: strip->RefreshIndicator(rxid); break;
            default: break;
            }
        }
    });
}

// --- buttons -------------------------------------------------------------------

// Each button stores its action code as the menu's command does: link
// control's next tick carries it out, so it waits while the link closes and
// never runs while another action's dialog is open, and no Disconnect runs
// under the dialog it opens.
void CDevicePanelDlg::OnAddDevice() { g_pendingAction = ACTION_ADD_DEVICE; }

void CDevicePanelDlg::OnRefreshDevice() { g_pendingAction = ACTION_REFRESH_DEVICE; }

void CDevicePanelDlg::OnDeviceSetting() { g_pendingAction = ACTION_DEVICE_SETTING; }

void CDevicePanelDlg::OnSpectrum() { g_pendingAction = ACTION_SPECTRUM_ANALYZER; }

void CDevicePanelDlg::OnRfScan() { g_pendingAction = ACTION_RF_SCAN; }

PngButton* CDevicePanelDlg::CreateButton(int controlId, int x) {
    auto* button = new PngButton(m_content, controlId);
    button->m_sizeMode = 0;
    button->m_fontSize = 10;
    button->setGeometry(x, PANEL_BUTTON_TOP, kButtonWidth, kButtonHeight);
    // The status button draws from two images and its face follows m_checked. The action buttons
    // use the pressed image for both of their later states.
    if (controlId == IDC_STATUS) {
        button->m_drawMode = 1;  // the face follows the lit flag
        button->SetImages2(IDP_BUTTON_NORMAL, IDP_BUTTON_PRESSED);
    } else {
        button->m_drawMode = 0;
        button->SetImages(IDP_BUTTON_NORMAL, IDP_BUTTON_PRESSED, IDP_BUTTON_PRESSED);
    }
    button->setGeometry(x, PANEL_BUTTON_TOP, kButtonWidth, kButtonHeight);
    return button;
}

// --- strips --------------------------------------------------------------------

void CDevicePanelDlg::CreateChannelStrips() {
    ResetLinkOwnership();
    // Strip k is placed at StripTop(k) and hidden before it is published in g_channelStrips, so
    // nothing reaches a strip that is not yet placed.
    for (int k = 0; k < CHANNEL_STRIP_COUNT; ++k) {
        auto* strip = new CChannelPanelDlg(k, m_content);
        strip->move(STRIP_LEFT, StripTop(k));
        strip->HideSlot();
        g_channelStrips[k] = strip;
    }
    // Reloading only touches the strips and the content size, so it can run before the buttons
    // exist.
    ReloadChannelStrips();
    // The buttons sit 140 pixels apart: 30, 170, 310, 450, 590 and 730. Each is 120 wide, which
    // leaves a 20-pixel gap between them.
    m_btnAddDevice = CreateButton(IDC_ADD_DEVICE, 30);
    m_btnRefresh = CreateButton(IDC_REFRESH_DEVICE, 170);
    m_btnDeviceSetting = CreateButton(IDC_DEVICE_SETTING, 310);
    m_btnSpectrum = CreateButton(IDC_SPECTRUM, 450);
    m_btnRfScan = CreateButton(IDC_RF_SCAN, 590);
    m_btnStatus = CreateButton(IDC_STATUS, 730);
    m_btnStatus->m_checked = 0;
    connect(m_btnAddDevice, &QPushButton::clicked, this, [this] { OnAddDevice(); });
    connect(m_btnRefresh, &QPushButton::clicked, this, [this] { OnRefreshDevice(); });
    connect(m_btnDeviceSetting, &QPushButton::clicked, this, [this] { OnDeviceSetting(); });
    connect(m_btnSpectrum, &QPushButton::clicked, this, [this] { OnSpectrum(); });
    connect(m_btnRfScan, &QPushButton::clicked, this, [this] { OnRfScan(); });
    // The status button only shows the link state.
}

void CDevicePanelDlg::ReloadChannelStrips() {
    // A database that cannot be read says nothing about the receivers: the
    // strips stay as they are (the operator has been told why).
    const DeviceRows read = ReadDeviceRows();
    if (!read.read) {
        FitContent();
        return;
    }
    // Every shown strip is hidden first, so a strip that is not reassigned below ends with no
    // device.
    for (CChannelPanelDlg* strip : g_channelStrips) {
        if (strip != nullptr && strip->m_inUse) strip->HideSlot();
    }
    int k = 0;
    for (const DeviceRow& row : read.rows) {
        // Rows beyond the 64th get no strip. For example, with 70 rows, strips 0 to 63 show the
        // first 64 and the remaining six are not shown.
        if (k == CHANNEL_STRIP_COUNT) break;
        CChannelPanelDlg* strip = g_channelStrips[k++];
        strip->m_deviceId = row.id;
        strip->ShowSlot();
    }
    // This count, not VisibleStripCount, sets the content height in FitContent.
    m_shownStrips = k;
    FitContent();
    ReportSkippedDeviceRows(read.skipped);
}

int CDevicePanelDlg::VisibleStripCount() const {
    int count = 0;
    for (const CChannelPanelDlg* strip : g_channelStrips) count += (strip != nullptr && strip->m_inUse) ? 1 : 0;
    return count;
}

// --- scrolling -----------------------------------------------------------------

void CDevicePanelDlg::FitContent() {
    const QSize viewport = m_scrollArea->viewport()->size();
    // The height comes from PanelContentHeight, which takes the shown strip count and the viewport
    // height. The width is the viewport's width, but never less than kContentWidth.
    m_content->resize(std::max(viewport.width(), kContentWidth), PanelContentHeight(m_shownStrips, viewport.height()));
}

ScrollInfo CDevicePanelDlg::CurrentScrollInfo() const {
    const QScrollBar* bar = m_scrollArea->verticalScrollBar();
    ScrollInfo info;
    // Positions are 1-based: a bar value of 0 is position 1. For example, a 500-pixel viewport
    // over 2000 pixels of content gives page 500, maximum 2000 and position 1 at the top. The page
    // is at least 1, and the maximum is never less than the page.
    info.page = std::max(m_scrollArea->viewport()->height(), 1);
    info.maximum = std::max(m_content->height(), info.page);
    info.position = bar->value() + 1;
    info.trackPosition = bar->sliderPosition() + 1;
    return info;
}

void CDevicePanelDlg::ScrollBy(int code) {
    const int position = GetNewScrollPos(CurrentScrollInfo(), code);
    // A negative result from GetNewScrollPos means the bar should not move. Otherwise the 1-based
    // position is turned back into a bar value by subtracting 1.
    if (position < 0) return;
    m_scrollArea->verticalScrollBar()->setValue(position - 1);
}

bool CDevicePanelDlg::eventFilter(QObject* watched, QEvent* event) {
    if (watched == m_scrollArea->viewport() && event->type() == QEvent::Resize) {
        FitContent();
        // Every resize refits the content and returns to the top, whatever the scroll position was
        // before.
        m_scrollArea->verticalScrollBar()->setValue(0);  // back to the top
    }
    // Kept from the scroll area, which would scroll with them; a key goes on
    // to the windows above it.
    if ((watched == m_scrollArea && event->type() == QEvent::KeyPress) ||
        (watched == m_scrollArea->viewport() && event->type() == QEvent::Wheel)) {
        // Returning true keeps the event from the scroll area, so it cannot scroll. Ignoring it
        // lets an unhandled key travel on to the parent widgets.
        event->ignore();
        return true;
    }
    return QWidget::eventFilter(watched, event);
}
