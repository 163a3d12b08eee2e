/*
 * A channel strip holds one receiver's device ID. For each strip operation it logs the request
 * text and copies what it would show from g_linkData, under SharedTablesLock, into m_shown. Only
 * the online indicator and the summary label are actually painted. ShowSlot and HideSlot set the
 * device ID and visibility that the other operations and ForEachShownStripOf read.
 */
#include "devices/ChannelPanelDlg.h"

#include "app/DeviceTables.h"

#include <cstdio>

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
    // The off colour is painted once here, because SetIndicator repaints only on a change and the
    // state starts at 0.
    PaintIndicator();
    hide();
}

void CChannelPanelDlg::ShowSlot(int deviceId, const std::string& name, const std::string& bandId) {
    m_deviceId = deviceId;
    m_visible = 1;
    // For example, device 5 named "Mic" on band "A" gives "5    Mic    A".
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

namespace {

std::string FrequencyText(float frequencyKhz) {
    char text[32];
    // The record holds kHz and is shown in MHz with three decimals; for example, 700950 kHz gives
    // "700.950".
    std::snprintf(text, sizeof text, "%0.3f", 0.001 * frequencyKhz);
    return text;
}

}  // namespace

void CChannelPanelDlg::RefreshAll(int rxid) {
    m_requests.push_back("RefreshAll " + std::to_string(rxid));
    // The atomic ID is read once, so the validity check and the table index use the same value.
    const int own = m_deviceId;
    // The ID text is updated even when the ID is invalid, for example "-1" on a hidden strip.
    m_shown.id = std::to_string(own);
    if (!IsValidRxid(own)) return;
    SharedTablesLock lock;
    const ChannelStatus& status = g_linkData.status[own];
    m_shown.name = status.name;
    m_shown.frequency = FrequencyText(status.frequencyKhz);
    SetIndicator(status.online ? 1 : 0);
}

void CChannelPanelDlg::RefreshLevels(int rxid) {
    m_requests.push_back("RefreshLevels " + std::to_string(rxid));
    const int own = m_deviceId;
    // Both IDs index the table, so both must be valid: texts come from the strip's own record and
    // levels from rxid's record.
    if (!IsValidRxid(own) || !IsValidRxid(rxid)) return;
    SharedTablesLock lock;
    m_shown.name = g_linkData.status[own].name;
    m_shown.frequency = FrequencyText(g_linkData.status[own].frequencyKhz);
    const ChannelStatus& levels = g_linkData.status[rxid];
    m_shown.rf1Level = levels.rf1Level;
    m_shown.rf2Level = levels.rf2Level;
    m_shown.afLevel = levels.afLevel;
    m_shown.battery = levels.battery;
    m_shown.metersOn = true;
}

void CChannelPanelDlg::RefreshIndicator(int rxid) {
    m_requests.push_back("RefreshIndicator " + std::to_string(rxid));
    // An invalid RXID turns the indicator off.
    int online = 0;
    if (IsValidRxid(rxid)) {
        SharedTablesLock lock;
        online = g_linkData.status[rxid].online ? 1 : 0;
    }
    SetIndicator(online);
}

void CChannelPanelDlg::UpdateNameLabel(int rxid) {
    m_requests.push_back("UpdateNameLabel " + std::to_string(rxid));
    const int own = m_deviceId;
    if (!IsValidRxid(own)) return;
    SharedTablesLock lock;
    m_shown.name = g_linkData.status[own].name;
}

void CChannelPanelDlg::UpdateIdLabel(int rxid) {
    m_requests.push_back("UpdateIdLabel " + std::to_string(rxid));
    m_shown.id = std::to_string(m_deviceId.load());
}

void CChannelPanelDlg::ResetMeters(int rxid) {
    m_requests.push_back("ResetMeters " + std::to_string(rxid));
    m_shown.rf1Level = m_shown.rf2Level = m_shown.afLevel = m_shown.battery = 0;
    m_shown.metersOn = false;
    int online = 0;
    if (const int own = m_deviceId; IsValidRxid(own)) {
        SharedTablesLock lock;
        online = g_linkData.status[own].online ? 1 : 0;
    }
    SetIndicator(online);
}

void CChannelPanelDlg::SetIndicatorOff() { SetIndicator(0); }

void CChannelPanelDlg::SetIndicator(int state) {
    // An unchanged state is skipped, so the style sheet is reset only when the state changes.
    if (state == m_onlineState) return;
    m_onlineState = state;
    PaintIndicator();
}

void CChannelPanelDlg::PaintIndicator() {
    m_indicator->setStyleSheet(m_onlineState ? "background: #20c020; border-radius: 6px;"
                                             : "background: #606060; border-radius: 6px;");
}
