/*
 * Creates the device panel on the first initial update and then keeps it filling the view. Each
 * resize refits it, and commands store their pending action code in g_pendingAction.
 */
#include "shell/CTolvaneView.h"

#include "app/BandCatalog.h"
#include "app/PendingAction.h"
#include "link/TargetAddress.h"
#include "devices/CDevicePanelDlg.h"

CTolvaneView::CTolvaneView(QWidget* parent) : QWidget(parent) {}

void CTolvaneView::OnInitialUpdate() {
    if (m_bInitialized) {
        FitPanel();
        return;
    }
    ReadTargetIpFromProfile();
    ReadLinkSettingsFromProfile();
    LoadBandCatalog();
    // Set before the panel exists, so resizeEvent skips FitPanel until then, and FitPanel also
    // checks for a null panel.
    m_bInitialized = 1;
    m_panel = new CDevicePanelDlg(this);
    FitPanel();
    m_panel->show();
}

bool CTolvaneView::OnCommand(int commandId) {
    const std::optional<int> code = PendingActionForCommand(commandId);
    if (!code) return false;
    g_pendingAction = *code;
    return true;
}

void CTolvaneView::resizeEvent(QResizeEvent* event) {
    QWidget::resizeEvent(event);
    if (m_bInitialized) FitPanel();
}

void CTolvaneView::FitPanel() {
    if (m_panel != nullptr) m_panel->setGeometry(0, 0, width(), height());
}
