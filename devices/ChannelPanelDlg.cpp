#include "devices/ChannelPanelDlg.h"

#include "app/DeviceTables.h"

#include <QHBoxLayout>
#include <QLabel>

std::array<CChannelPanelDlg*, CHANNEL_STRIP_COUNT> g_channelStrips{};

CChannelPanelDlg::CChannelPanelDlg(int index, QWidget* parent)
    : QWidget(parent), m_index(index), m_summary(new QLabel(this)), m_indicator(new QLabel(this)) {
    auto* layout = new QHBoxLayout(this);
    layout->setContentsMargins(8, 2, 8, 2);
    layout->addWidget(m_indicator);
    layout->addWidget(m_summary);
    m_indicator->setFixedSize(12, 12);
    PaintIndicator();
    hide();
}

void CChannelPanelDlg::ShowSlot(int deviceId, const std::string& name, const std::string& bandId) {
    m_deviceId = deviceId;
    m_visible = 1;
    m_summary->setText(QString("%1    %2    %3")
                           .arg(deviceId)
                           .arg(QString::fromStdString(name), QString::fromStdString(bandId)));
    show();
}

void CChannelPanelDlg::HideSlot() {
    m_deviceId = -1;
    m_visible = 0;
    hide();
}

void CChannelPanelDlg::RefreshIndicator(int rxid) {
    int online = 0;
    if (IsValidRxid(rxid)) {
        SharedTablesLock lock;
        online = g_linkData.status[rxid].online ? 1 : 0;
    }
    SetIndicator(online);
}

void CChannelPanelDlg::ResetMeters(int) { RefreshIndicator(m_deviceId); }

void CChannelPanelDlg::SetIndicatorOff() { SetIndicator(0); }

void CChannelPanelDlg::SetIndicator(int state) {
    if (state == m_onlineState) return;
    m_onlineState = state;
    PaintIndicator();
}

void CChannelPanelDlg::PaintIndicator() {
    m_indicator->setStyleSheet(m_onlineState ? "background: #20c020; border-radius: 6px;"
                                             : "background: #606060; border-radius: 6px;");
}
