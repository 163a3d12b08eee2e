#pragma once
// Multi Band Setup: sweeps the band the online receivers use, shows the
// spectrum with a marker per receiver, keeps the sweep for Calculate, lists
// the plan and sends a frequency picked on the plot or in the plan list to a
// receiver chosen with Select Device. The behaviour is MultiBandSetupModel's;
// this window lays out the controls, forwards their events and shows the model.

#include "scan/MultiBandSetupModel.h"
#include "scan/SweepDialog.h"

#include <cstdint>

class CDropDownButton;
class CPlotCtrl;
class CRangeSlider;
class CSkinButton;
class CSkinStatic;
class QTreeWidget;

class CMultiBandSetupDlg : public SweepDialog {
    Q_OBJECT
public:
    static constexpr int IDC_FROM_SELECTOR = 1078;
    static constexpr int IDC_TO_SELECTOR = 1080;
    static constexpr int IDC_STOP = 1081;
    static constexpr int IDC_DEVICE_LIST = 1083;
    static constexpr int IDC_FROM_UNIT = 1116;
    static constexpr int IDC_TO_UNIT = 1117;
    static constexpr int IDC_RESULT_LIST = 1119;
    static constexpr int IDC_SCAN = 1133;
    static constexpr int IDC_FROM_CAPTION = 1134;
    static constexpr int IDC_CALCULATE = 1135;
    static constexpr int IDC_TO_CAPTION = 1136;
    static constexpr int IDC_RIGHT_READOUT = 1139;
    static constexpr int IDC_LEFT_READOUT = 1140;
    static constexpr UINT IDC_FROM_POPUP = 1075;
    static constexpr UINT IDC_TO_POPUP = 1076;

    explicit CMultiBandSetupDlg(QWidget* parent = nullptr, SweepDialogAnswers answers = {});
    ~CMultiBandSetupDlg() override;


    void SetLanguage(int language);
    LRESULT OnMessage(UINT message, WPARAM wParam, LPARAM lParam) override;

    MultiBandSetupModel& Model() { return m_model; }
    CPlotCtrl* Plot() const { return m_plot; }
    CRangeSlider* Slider() const { return m_slider; }
    QTreeWidget* DeviceList() const { return m_deviceList; }
    QTreeWidget* ResultList() const { return m_resultList; }
    CSkinButton* ScanButton() const { return m_btnScan; }
    CSkinButton* StopButton() const { return m_btnStop; }
    CSkinButton* CalculateButton() const { return m_btnCalculate; }
    CDropDownButton* FromSelector() const { return m_fromSelector; }
    CDropDownButton* ToSelector() const { return m_toSelector; }
    CSkinStatic* LeftReadout() const { return m_lblLeft; }
    CSkinStatic* RightReadout() const { return m_lblRight; }

private:
    void ModelChanged() override;
    void CloseModel() override { m_model.Close(); }

    void CreateControls();
    void LayOutBottomRow();
    void SetUpLists();
    void SetUpPlot();
    void SetUpSelectors();
    void ShowPlot();
    void ShowPlan();
    static void ShowSelector(CDropDownButton* selector, const std::string& entry);

    CRangeSlider* m_slider;
    CSkinButton* m_btnCalculate;
    QTreeWidget* m_resultList;
    CSkinStatic* m_fromUnit;
    CSkinStatic* m_toUnit;
    QTreeWidget* m_deviceList;
    CSkinStatic* m_lblLeft;
    CSkinStatic* m_lblRight;
    CSkinStatic* m_fromCaption;
    CSkinStatic* m_toCaption;
    CSkinButton* m_btnStop;
    CSkinButton* m_btnScan;
    CDropDownButton* m_toSelector;
    CDropDownButton* m_fromSelector;
    CPlotCtrl* m_plot;
    MultiBandSetupModel m_model;
    std::uint64_t m_shownPoints = 0;  // pointsRevision the plot holds
    bool m_showing = false;           // the slider's setters must not call back into the model
};
