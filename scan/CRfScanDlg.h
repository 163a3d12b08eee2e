#pragma once
// The RF level recorder ("RF Scan"): a list of the receivers that answered,
// Start and Stop, the plot of the recorded receiver's RF levels A and B and
// its squelch, and after Stop the whole recording on a time axis with a
// slider that picks the visible part. The behaviour is RfScanModel's; this
// window lays out the controls, runs the 20 ms timer and shows the model.

#include "ui/CTiledDialog.h"
#include "platform/MessageWindow.h"
#include "scan/RfScanModel.h"

#include <optional>

class CPlotCtrl;
class CRangeSlider;
class CSkinButton;
class QTreeWidget;

class CRfScanDlg : public CTiledDialog, public platform::MessageWindow {
    Q_OBJECT
public:
    static constexpr UINT kDrainTimer = 1;
    static constexpr UINT kDrainPeriodMs = 20;
    static constexpr int kReceiverListId = 1075;
    static constexpr int kStartId = 1009;
    static constexpr int kStopId = 1010;

    explicit CRfScanDlg(QWidget* parent = nullptr);
    ~CRfScanDlg() override;

    int DoModal();

    void OnStart();
    void OnStop();
    void OnTimer(UINT id) override;
    LRESULT OnMessage(UINT message, WPARAM wParam, LPARAM lParam) override;
    void SetLanguage(int language);

    // The RXID of the first ticked row, from the top.
    std::optional<int> FirstTickedRxid() const;
    void SetTicked(int row, bool ticked);

    RfScanModel& Model() { return m_model; }
    CPlotCtrl* Plot() const { return m_plot; }
    CRangeSlider* Slider() const { return m_slider; }
    QTreeWidget* ReceiverList() const { return m_receiverList; }
    CSkinButton* StartButton() const { return m_btnStart; }
    CSkinButton* StopButton() const { return m_btnStop; }

private:
    void CreateControls();
    void SetUpPlot();
    void FillReceiverList();

    QTreeWidget* m_receiverList;
    CPlotCtrl* m_plot;
    CRangeSlider* m_slider;
    CSkinButton* m_btnStart;
    CSkinButton* m_btnStop;
    RfScanModel m_model;
};
