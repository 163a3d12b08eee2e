#pragma once
// The Spectrum Analyzer: centre, span and level buttons, PEAK or MANUAL
// marker, GLOBAL, Scan and Stop, the live sweep with the receivers' markers,
// hover and click readouts, and after a sweep a slider that zooms the last
// frame. The behaviour is SpectrumAnalyzerModel's; this window lays out the
// controls, forwards their events and shows the model. Every way the dialog
// ends goes through done(), which stops a running sweep.

#include "scan/SweepDialog.h"
#include "scan/SpectrumAnalyzerModel.h"


class CDropDownButton;
class CPlotCtrl;
class CRangeSlider;
class CSkinButton;
class CSkinStatic;
class CValueButton;
class PngButton;
class QTreeWidget;

class CSpectrumAnalyzerDlg : public SweepDialog {
    Q_OBJECT
public:
    static constexpr int IDC_SLIDER = 1168;
    static constexpr int IDC_GLOBAL = 1146;
    static constexpr int IDC_LEVEL_VALUE = 1145;
    static constexpr int IDC_FREQUENCY_VALUE = 1144;
    static constexpr int IDC_MANUAL = 1131;
    static constexpr int IDC_PEAK = 1129;
    static constexpr int IDC_DEVICE_LIST = 1083;
    static constexpr int IDC_LEFT_READOUT = 1140;
    static constexpr int IDC_RIGHT_READOUT = 1139;
    static constexpr int IDC_STOP = 1081;
    static constexpr int IDC_SCAN = 1133;

    explicit CSpectrumAnalyzerDlg(QWidget* parent = nullptr, SweepDialogAnswers answers = {});
    ~CSpectrumAnalyzerDlg() override;

    LRESULT OnMessage(UINT message, WPARAM wParam, LPARAM lParam) override;
    void SetLanguage(int language);

    SpectrumAnalyzerModel& Model() { return m_model; }
    CPlotCtrl* Plot() const { return m_plot; }
    CRangeSlider* Slider() const { return m_slider; }
    CValueButton* ValueButton(int controlId) const;
    CSkinButton* ScanButton() const { return m_btnScan; }
    CSkinButton* StopButton() const { return m_btnStop; }
    CSkinButton* GlobalButton() const { return m_btnGlobal; }
    PngButton* PeakButton() const { return m_btnPeak; }
    PngButton* ManualButton() const { return m_btnManual; }
    CSkinStatic* LevelValue() const { return m_lblLevelValue; }
    CSkinStatic* FrequencyValue() const { return m_lblFrequencyValue; }
    QTreeWidget* DeviceList() const { return m_deviceList; }

private:
    void ModelChanged() override;
    void CloseModel() override { m_model.Close(); }

    void CreateControls();
    void CreateValueButtons();
    void CreateSelectors();
    void FillDeviceList();

    CPlotCtrl* m_plot;
    CRangeSlider* m_slider;
    CSkinButton* m_btnGlobal;
    CSkinButton* m_btnScan;
    CSkinButton* m_btnStop;
    CSkinButton* m_btnHidden;
    PngButton* m_btnPeak;
    PngButton* m_btnManual;
    CValueButton* m_centreButton;
    CValueButton* m_spanButton;
    CValueButton* m_levelButton;
    CValueButton* m_markerButton;
    CSkinStatic* m_lblLevelValue;
    CSkinStatic* m_lblFrequencyValue;
    CSkinStatic* m_lblLeft;
    CSkinStatic* m_lblRight;
    CSkinStatic* m_titles[5];     // 1121 to 1125
    CSkinStatic* m_captions[2];   // 1142 Frequency:, 1143 Level:
    CSkinStatic* m_hiddenCaptions[3];  // 1134 From, 1136 To, 1138 Step
    CDropDownButton* m_fromSelector;
    CDropDownButton* m_toSelector;
    CDropDownButton* m_stepSelector;
    QTreeWidget* m_deviceList;
    SpectrumAnalyzerModel m_model;
    bool m_showing = false;
};
