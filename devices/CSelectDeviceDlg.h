#pragma once
// The Select Device dialog: which receiver a frequency should go to. The
// frequency (kHz) is put on the 25 kHz grid and shown in MHz; the list offers
// every answered receiver whose band covers it (SelectDeviceModel.h). OK on
// "No device" tells the operator "Cannot find device" and the dialog stays.

#include <QDialog>

#include <optional>

class CSkinStatic;
class QComboBox;

// A receiver picked for a frequency: its device ID and the frequency on the
// 25 kHz grid, in kHz, as it should be sent.
struct SelectedDevice {
    int deviceId = 0;
    int frequencyKHz = 0;
};

// Asks the operator which receiver the frequency (kHz) goes to. Nothing when
// the operator cancels (or no receiver covers it and the operator gives up).
std::optional<SelectedDevice> RunSelectDeviceDialog(QWidget* parent, int frequencyKHz);

class CSelectDeviceDlg : public QDialog {
    Q_OBJECT

public:
    static constexpr int IDC_UNIT = 1083;
    static constexpr int IDC_DEVICE_LABEL = 1082;
    static constexpr int IDC_FREQUENCY_TEXT = 1081;
    static constexpr int IDC_FREQUENCY_LABEL = 1130;
    static constexpr int IDC_DEVICE_COMBO = 1008;

    explicit CSelectDeviceDlg(QWidget* parent = nullptr);

    // In: the frequency in kHz, before DoModal; out: the same on the grid.
    int m_frequencyKHz = 0;
    // Out: the chosen device ID; only after IDOK.
    int m_deviceId = 0;

    // Runs the dialog modally; IDOK or IDCANCEL.
    int DoModal();
    void SetLanguage(int language);

    // OK: the selected item's ID, or "Cannot find device".
    void accept() override;

    QComboBox* DeviceCombo() const { return m_deviceCombo; }
    CSkinStatic* FrequencyText() const { return m_frequencyText; }

protected:
    void showEvent(QShowEvent* event) override;

private:
    void OnInitDialog();

    CSkinStatic* m_unitLabel;
    CSkinStatic* m_deviceLabel;
    CSkinStatic* m_frequencyText;
    CSkinStatic* m_frequencyLabel;
    QComboBox* m_deviceCombo;
    bool m_initialised = false;
};
