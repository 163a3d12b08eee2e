#include "devices/ChannelPanelDlg.h"

#include <QHBoxLayout>
#include <QLabel>

std::array<CChannelPanelDlg*, CHANNEL_STRIP_COUNT> g_channelStrips{};

CChannelPanelDlg::CChannelPanelDlg(int index, QWidget* parent)
    : QWidget(parent), m_index(index), m_summary(new QLabel(this)) {
    auto* layout = new QHBoxLayout(this);
    layout->setContentsMargins(8, 2, 8, 2);
    layout->addWidget(m_summary);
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
