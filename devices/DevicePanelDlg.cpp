#include "devices/DevicePanelDlg.h"

#include "app/DeviceDatabase.h"

#include <QScrollArea>
#include <QVBoxLayout>

CDevicePanelDlg* g_devicePanel = nullptr;

namespace {
constexpr int kStripHeight = 32;
}

CDevicePanelDlg::CDevicePanelDlg(QWidget* parent)
    : QWidget(parent), m_scrollArea(new QScrollArea(this)), m_stripArea(new QWidget) {
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->addWidget(m_scrollArea);
    m_scrollArea->setWidgetResizable(true);
    m_scrollArea->setWidget(m_stripArea);
    g_devicePanel = this;
    CreateChannelStrips();
    ReloadChannelStrips();
}

CDevicePanelDlg::~CDevicePanelDlg() {
    // The strips go with their parent; nothing may reach them afterwards.
    g_channelStrips.fill(nullptr);
    if (g_devicePanel == this) g_devicePanel = nullptr;
}

void CDevicePanelDlg::CreateChannelStrips() {
    for (int k = 0; k < CHANNEL_STRIP_COUNT; ++k) {
        auto* strip = new CChannelPanelDlg(k, m_stripArea);
        strip->setGeometry(0, k * kStripHeight, 600, kStripHeight);
        g_channelStrips[k] = strip;
    }
}

void CDevicePanelDlg::ReloadChannelStrips() {
    for (CChannelPanelDlg* strip : g_channelStrips) {
        if (strip != nullptr && strip->m_visible) strip->HideSlot();
    }
    g_sqlText = "select * from Device1 order by ID";
    RecordsetPtr rows = g_database.GetRecordSet(g_sqlText);
    int k = 0;
    for (; !rows->IsEOF() && k < CHANNEL_STRIP_COUNT; rows->MoveNext(), ++k) {
        g_channelStrips[k]->ShowSlot(rows->GetInt("ID"), rows->GetText("Name"), rows->GetText("BandID"));
    }
    m_stripArea->setMinimumHeight(k * kStripHeight);
}

int CDevicePanelDlg::VisibleStripCount() const {
    int count = 0;
    for (const CChannelPanelDlg* strip : g_channelStrips) count += (strip != nullptr && strip->m_visible) ? 1 : 0;
    return count;
}

void CDevicePanelDlg::resizeEvent(QResizeEvent* event) {
    QWidget::resizeEvent(event);
    const int width = m_scrollArea->viewport()->width();
    for (CChannelPanelDlg* strip : g_channelStrips) {
        if (strip != nullptr) strip->resize(width, kStripHeight);
    }
}
