/*
 * Asks the user to pick a device for a given frequency. RunSelectDeviceDialog stores the frequency
 * in kHz and runs the dialog. On its first initialisation the dialog rounds the frequency to the
 * channel grid, shows it in MHz and fills the combo box with the items that SelectableDeviceItems
 * offers for that frequency. OK turns the chosen item's text back into a device id with
 * DeviceIdOfItem. The caller receives that id together with the rounded frequency, or nothing if
 * the dialog is cancelled.
 */
#include "devices/CSelectDeviceDlg.h"

#include "app/Language.h"
#include "devices/DeviceDialogSkin.h"
#include "devices/SelectDeviceModel.h"
#include "platform/DialogUnits.h"
#include "platform/MessageBoxes.h"
#include "platform/PlatformConstants.h"
#include "ui/CSkinStatic.h"

#include <QComboBox>
#include <QPushButton>

namespace {

// The OK and Cancel buttons, 14 units high at y 85, sit inside this 187 by 106 unit client area.
constexpr QSize kClientSize = platform::DialogUnitSize(187, 106);
constexpr QRgb kBlack = 0xFF000000;

}  // namespace

std::optional<SelectedDevice> RunSelectDeviceDialog(QWidget* parent, int frequencyKHz) {
    CSelectDeviceDlg dialog(parent);
    // This must be set before DoModal, because OnInitDialog rounds it and builds the device list
    // from it.
    dialog.m_frequencyKHz = frequencyKHz;
    if (dialog.DoModal() != IDOK) return std::nullopt;
    // The frequency returned is the rounded one, which can differ from the one the caller passed
    // in.
    return SelectedDevice{dialog.m_deviceId, dialog.m_frequencyKHz};
}

CSelectDeviceDlg::CSelectDeviceDlg(QWidget* parent)
    : QDialog(parent), m_unitLabel(new CSkinStatic(this, IDC_UNIT)),
      m_deviceLabel(new CSkinStatic(this, IDC_DEVICE_LABEL)),
      m_frequencyText(new CSkinStatic(this, IDC_FREQUENCY_TEXT)),
      m_frequencyLabel(new CSkinStatic(this, IDC_FREQUENCY_LABEL)), m_deviceCombo(new QComboBox(this)) {
    setWindowTitle("Select Device");
    setFixedSize(kClientSize);
    SetControlId(m_deviceCombo, IDC_DEVICE_COMBO);
    auto* ok = new QPushButton("OK", this);
    auto* cancel = new QPushButton("Cancel", this);
    SetControlId(ok, IDOK);
    SetControlId(cancel, IDCANCEL);
    ok->setGeometry(platform::DialogUnitRect(33, 85, 50, 14));
    cancel->setGeometry(platform::DialogUnitRect(97, 85, 50, 14));
    ok->setDefault(true);
    connect(ok, &QPushButton::clicked, this, &CSelectDeviceDlg::accept);
    connect(cancel, &QPushButton::clicked, this, &CSelectDeviceDlg::reject);

    // These labels are placed in pixels, while the buttons above are placed in dialog units.
    m_frequencyLabel->setGeometry(50, 20, 100, 24);
    m_frequencyText->setGeometry(170, 20, 100, 24);
    m_unitLabel->setGeometry(270, 20, 80, 24);
    m_deviceLabel->setGeometry(50, 50, 100, 24);
    m_deviceCombo->setGeometry(170, 50, 100, 24);
    for (CSkinStatic* label : {m_frequencyLabel, m_deviceLabel}) SetUpFieldLabel(label, 12, 2);
    for (CSkinStatic* label : {m_frequencyText, m_unitLabel}) SetUpFieldLabel(label, 12, 0);
    for (CSkinStatic* label : {m_frequencyLabel, m_deviceLabel, m_frequencyText, m_unitLabel}) {
        label->m_textColor = kBlack;
    }
    m_frequencyLabel->SetText("FRQUENCY");
    m_deviceLabel->SetText("Device");
    m_unitLabel->SetText("MHz");
}

int CSelectDeviceDlg::DoModal() {
    // Filling the controls before exec means the later showEvent call returns at once through
    // m_initialised.
    OnInitDialog();
    return exec() == QDialog::Accepted ? IDOK : IDCANCEL;
}

void CSelectDeviceDlg::showEvent(QShowEvent* event) {
    OnInitDialog();
    QDialog::showEvent(event);
}

// The frequency is rounded once, whichever of DoModal and show comes first.
void CSelectDeviceDlg::OnInitDialog() {
    if (m_initialised) return;
    m_initialised = true;
    m_frequencyKHz = RoundToChannelGrid(m_frequencyKHz);
    // Converts kHz to MHz with three decimals; for example, 145500 becomes "145.500".
    m_frequencyText->SetText(QString::asprintf("%0.3f", m_frequencyKHz * 0.001));
    for (const std::string& item : SelectableDeviceItems(m_frequencyKHz)) {
        m_deviceCombo->addItem(QString::fromStdString(item));
    }
    // If the item list is empty the combo box stays at index -1, which accept treats as no choice.
    m_deviceCombo->setCurrentIndex(0);
    SetLanguage(g_language);
}

void CSelectDeviceDlg::SetLanguage(int language) {
    // Any other language keeps the English texts set in the constructor.
    if (language == 1) {
        m_frequencyLabel->SetText("FRQUENCY");
        m_deviceLabel->SetText("Device");
    } else if (language == 2) {
        m_frequencyLabel->SetText("频率");
        m_deviceLabel->SetText("设备");
    }
}

void CSelectDeviceDlg::accept() {
    // With nothing selected, OK does nothing and the dialog stays open.
    if (m_deviceCombo->currentIndex() < 0) return;
    const std::optional<int> id = DeviceIdOfItem(m_deviceCombo->currentText().toStdString());
    // If the item's text gives no id, the message is shown, m_deviceId stays unchanged and the
    // dialog stays open.
    if (!id) {
        platform::StandardMessageBox("Cannot find device", "", MB_OK);
        return;
    }
    m_deviceId = *id;
    QDialog::accept();
}
