#include "shell/DialogRegistry.h"

#include "app/DialogTable.h"
#include "app/PendingAction.h"
#include "devices/CAddDeviceDlg.h"
#include "devices/CDeviceSettingDlg.h"
#include "devices/PlaceholderDialog.h"
#include "devices/CSearchDlg.h"
#include "devices/CUpdateDlg.h"
#include "scan/CMultiBandSetupDlg.h"
#include "scan/CRfScanDlg.h"
#include "scan/CSingleBandSetupDlg.h"
#include "scan/CSpectrumAnalyzerDlg.h"

void RegisterDialogs(DialogTable& table) {
    table.SetFallback([](int actionCode, QWidget* parent) {
        PlaceholderDialog dialog(ActionDialogCaption(actionCode), parent);
        return dialog.DoModal();
    });
    table.Register(ACTION_CONNECT, [](QWidget* parent) {
        CSearchDlg dialog(parent);
        return dialog.DoModal();
    });
    table.Register(ACTION_RF_SCAN, [](QWidget* parent) {
        CRfScanDlg dialog(parent);
        return dialog.DoModal();
    });
    table.Register(ACTION_ADD_DEVICE, [](QWidget* parent) {
        CAddDeviceDlg dialog(parent);
        return dialog.DoModal();
    });
    table.Register(ACTION_DEVICE_SETTING, [](QWidget* parent) {
        CDeviceSettingDlg dialog(parent);
        return dialog.DoModal();
    });
    table.Register(ACTION_MULTI_BAND_SETUP, [](QWidget* parent) {
        CMultiBandSetupDlg dialog(parent);
        return dialog.DoModal();
    });
    table.Register(ACTION_SPECTRUM_ANALYZER, [](QWidget* parent) {
        CSpectrumAnalyzerDlg dialog(parent);
        return dialog.DoModal();
    });
    table.Register(ACTION_SINGLE_BAND_SETUP, [](QWidget* parent) {
        CSingleBandSetupDlg dialog(parent);
        return dialog.DoModal();
    });
    table.Register(ACTION_FIRMWARE_UPDATE, [](QWidget* parent) {
        CUpdateDlg dialog(parent);
        return dialog.DoModal();
    });
}
