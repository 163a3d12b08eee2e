/*
 * Builds the device panel, a button row above a scroll area of 64 channel strips. It registers
 * itself as g_devicePanel and shows one strip per Device1 row. The panel hosts LinkControl: its
 * timers are passed on, and link control calls back through ILinkControlHost to run dialogs,
 * update strip indicators and show the link status.
 */
#include "devices/DevicePanelDlg.h"

#include "app/DeviceDatabase.h"
#include "app/DialogTable.h"
#include "app/Language.h"
#include "app/PendingAction.h"
#include "devices/PanelEffectsPoster.h"
#include "ui/ControlResources.h"
#include "ui/PngButton.h"

#include <QHBoxLayout>
#include <QPushButton>
#include <QScrollArea>
#include <QVBoxLayout>

CDevicePanelDlg* g_devicePanel = nullptr;

namespace {
constexpr int kStripHeight = 32;
}

CDevicePanelDlg::CDevicePanelDlg(QWidget* parent)
    : QWidget(parent), m_scrollArea(new QScrollArea(this)), m_stripArea(new QWidget),
      m_statusButton(new PngButton(this, IDC_STATUS)), m_refreshButton(new QPushButton("Refresh Device", this)) {
    auto* buttons = new QHBoxLayout;
    buttons->addWidget(m_refreshButton);
    buttons->addStretch();
    buttons->addWidget(m_statusButton);
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->addLayout(buttons);
    layout->addWidget(m_scrollArea);
    m_scrollArea->setWidgetResizable(true);
    m_scrollArea->setWidget(m_stripArea);
    m_statusButton->setMinimumSize(96, 24);
    m_statusButton->SetImages2(IDP_BUTTON_NORMAL, IDP_BUTTON_PRESSED);  // the caption shows on a face
    m_statusButton->m_checked = 0;
    m_refreshButton->setObjectName(QString::number(IDC_REFRESH_DEVICE));
    connect(m_refreshButton, &QPushButton::clicked, this, [this] { OnRefreshDevice(); });

    g_devicePanel = this;
    m_linkControl.SetReplyDecoder(&PanelReplyDecoder(*this));
    // The strips must exist before ReloadChannelStrips, which indexes g_channelStrips[k] without a
    // null check.
    CreateChannelStrips();
    ReloadChannelStrips();
    SetLanguage();
    // The timers start last, once the strips and the status caption are in place.
    SetTimer(LinkControl::TIMER_PENDING_ACTION, LinkControl::PENDING_ACTION_PERIOD_MS);
    SetTimer(LinkControl::TIMER_OFFLINE_CHECK, LinkControl::OFFLINE_CHECK_PERIOD_MS);
}

CDevicePanelDlg::~CDevicePanelDlg() {
    // The receive thread may be waiting for a notice it sent to this panel:
    // end it while serving the UI queue, before the members go.
    m_linkControl.StopReceiveThread(std::chrono::seconds(2));
    // The strips go with their parent; nothing may reach them afterwards.
    g_channelStrips.fill(nullptr);
    // The global is cleared only while it still names this panel.
    if (g_devicePanel == this) g_devicePanel = nullptr;
}

void CDevicePanelDlg::OnTimer(UINT id) { m_linkControl.OnTimer(id); }

void CDevicePanelDlg::SetLanguage() {
    // When there is no caption for the state and language, the button keeps its text but is still
    // repainted.
    if (const auto caption = StatusCaption(m_statusConnected, g_language))
        m_statusButton->setText(QString::fromStdString(*caption));
    m_statusButton->update();
}

// --- link control's host -----------------------------------------------------

int CDevicePanelDlg::RunSearchDialog() { return TheDialogTable().Run(ACTION_CONNECT, this); }

int CDevicePanelDlg::RunActionDialog(int actionCode) { return TheDialogTable().Run(actionCode, this); }

bool CDevicePanelDlg::RefreshIndicator(int rxid) {
    // True when at least one shown strip holds this RXID; several strips may show the same ID.
    return ForEachShownStripOf(rxid, [rxid](CChannelPanelDlg& strip) { strip.RefreshIndicator(rxid); }) > 0;
}

void CDevicePanelDlg::ResetStripsAfterDisconnect() {
    for (CChannelPanelDlg* strip : g_channelStrips) {
        if (strip == nullptr || !strip->m_visible) continue;
        strip->SetIndicatorOff();
        // The 0 is only logged; ResetMeters takes the indicator from the strip's own device ID, so
        // after this call the lamp follows that record rather than staying off.
        strip->ResetMeters(0);
    }
}

void CDevicePanelDlg::SetStatusConnected(int connected) {
    m_statusConnected = connected;
    SetLanguage();
}

void CDevicePanelDlg::ShowDisconnected() { SetStatusConnected(0); }

void CDevicePanelDlg::StartPollRetryTimer() { SetTimer(LinkControl::TIMER_POLL_RETRY, LinkControl::POLL_RETRY_PERIOD_MS); }

void CDevicePanelDlg::StopPollRetryTimer() { KillTimer(LinkControl::TIMER_POLL_RETRY); }

// --- strips --------------------------------------------------------------------

void CDevicePanelDlg::CreateChannelStrips() {
    // Each strip sits kStripHeight below the previous one; for example, strip 3 is at y 96.
    for (int k = 0; k < CHANNEL_STRIP_COUNT; ++k) {
        auto* strip = new CChannelPanelDlg(k, m_stripArea);
        strip->setGeometry(0, k * kStripHeight, 600, kStripHeight);
        g_channelStrips[k] = strip;
    }
}

void CDevicePanelDlg::ReloadChannelStrips() {
    for (CChannelPanelDlg* strip : g_channelStrips) {
        // Every shown strip is hidden first, so strips beyond the new row count show nothing.
        if (strip != nullptr && strip->m_visible) strip->HideSlot();
    }
    g_sqlText = "select * from Device1 order by ID";
    RecordsetPtr rows = g_database.GetRecordSet(g_sqlText);
    int k = 0;
    // Rows after the 64th are ignored, and k ends as the number of strips shown.
    for (; !rows->IsEOF() && k < CHANNEL_STRIP_COUNT; rows->MoveNext(), ++k) {
        g_channelStrips[k]->ShowSlot(rows->GetInt("ID"), rows->GetText("Name"), rows->GetText("BandID"));
    }
    // The strip area is as tall as the shown strips only (10 rows give 320 pixels), so scrolling
    // ends at the last one.
    m_stripArea->setMinimumHeight(k * kStripHeight);
}

int CDevicePanelDlg::VisibleStripCount() const {
    int count = 0;
    for (const CChannelPanelDlg* strip : g_channelStrips) count += (strip != nullptr && strip->m_visible) ? 1 : 0;
    return count;
}

void CDevicePanelDlg::resizeEvent(QResizeEvent* event) {
    QWidget::resizeEvent(event);
    // Strips follow the viewport's width rather than the panel's, so they fit beside a vertical
    // scroll bar.
    const int width = m_scrollArea->viewport()->width();
    for (CChannelPanelDlg* strip : g_channelStrips) {
        if (strip != nullptr) strip->resize(width, kStripHeight);
    }
}
