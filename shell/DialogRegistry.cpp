#include "shell/DialogRegistry.h"

#include "app/DialogTable.h"
#include "app/PendingAction.h"
#include "devices/CAddDeviceDlg.h"
#include "devices/CDeviceSettingDlg.h"
#include "devices/CSearchDlg.h"
#include "devices/CUpdateDlg.h"
#include "scan/CMultiBandSetupDlg.h"
#include "scan/CRfScanDlg.h"
#include "scan/CSingleBandSetupDlg.h"
#include "scan/CSpectrumAnalyzerDlg.h"
#include "shell/DeviceAnswersForSweeps.h"

namespace {

// Every dialog of the table opens the same way: built over its parent, run
// modally, its result handed back.
template <class Dialog>
int RunModal(QWidget* parent) {
    Dialog dialog(parent);
    return dialog.DoModal();
}

// The sweep dialogs ask the device panel through the shell's answers.
template <class Dialog>
int RunSweepDialog(QWidget* parent) {
    Dialog dialog(parent, DeviceAnswersForSweeps());
    return dialog.DoModal();
}

struct Registration {
    int actionCode;
    DialogTable::Runner runner;
};

}  // namespace

void RegisterDialogs(DialogTable& table) {
    const Registration registrations[] = {
        {ACTION_CONNECT, RunModal<CSearchDlg>},
        {ACTION_RF_SCAN, RunModal<CRfScanDlg>},
        {ACTION_SINGLE_BAND_SETUP, RunSweepDialog<CSingleBandSetupDlg>},
        {ACTION_SPECTRUM_ANALYZER, RunSweepDialog<CSpectrumAnalyzerDlg>},
        {ACTION_ADD_DEVICE, RunModal<CAddDeviceDlg>},
        {ACTION_DEVICE_SETTING, RunModal<CDeviceSettingDlg>},
        {ACTION_MULTI_BAND_SETUP, RunSweepDialog<CMultiBandSetupDlg>},
        {ACTION_FIRMWARE_UPDATE, RunModal<CUpdateDlg>},
    };
    for (const Registration& registration : registrations) table.Register(registration.actionCode, registration.runner);
}
