#pragma once
// Single Band Setup: the receivers that answered, one ticked at a time, its
// band and band edges, Start and Stop of its band scan, the points drawn as
// they arrive and the elapsed time. The behaviour is SingleBandSetupModel's;
// this window lays out the controls, forwards their events and shows the
// model. Every way the dialog ends goes through done(), which sets a
// scanning receiver back to its own setting.

#include "link/DeviceCommands.h"
#include "scan/SweepDialog.h"
#include "scan/SingleBandSetupModel.h"


class CDropDownButton;
class CPlotCtrl;
class CSkinButton;
class CSkinStatic;
class QTreeWidget;
class QTreeWidgetItem;

class CSingleBandSetupDlg : public SweepDialog {
    Q_OBJECT
public:
    static constexpr int IDC_STOP = 1010;
    static constexpr int IDC_START = 1009;
    static constexpr int IDC_ELAPSED = 1020;
    static constexpr int IDC_RECEIVER_LIST = 1075;

    explicit CSingleBandSetupDlg(QWidget* parent = nullptr, SweepDialogAnswers answers = {});
    ~CSingleBandSetupDlg() override;

    LRESULT OnMessage(UINT message, WPARAM wParam, LPARAM lParam) override;
    void SetLanguage(int language);

    SingleBandSetupModel& Model() { return m_model; }
    CPlotCtrl* Plot() const { return m_plot; }
    QTreeWidget* ReceiverList() const { return m_receiverList; }
    CSkinButton* StartButton() const { return m_btnStart; }
    CSkinButton* StopButton() const { return m_btnStop; }
    CSkinStatic* ElapsedLabel() const { return m_lblElapsed; }
    CDropDownButton* BandSelector() const { return m_bandSelector; }
    CDropDownButton* FromSelector() const { return m_fromSelector; }
    CDropDownButton* ToSelector() const { return m_toSelector; }

private:
    void ModelChanged() override;
    void CloseModel() override { m_model.Close(); }

    void CreateControls();
    void OnItemChanged(QTreeWidgetItem* item);
    static void ShowEntries(CDropDownButton* selector, const std::vector<std::string>& entries, int selected);

    QTreeWidget* m_receiverList;
    CPlotCtrl* m_plot;
    CSkinButton* m_btnStart;
    CSkinButton* m_btnStop;
    CDropDownButton* m_bandSelector;
    CDropDownButton* m_fromSelector;
    CDropDownButton* m_toSelector;
    CDropDownButton* m_stepSelector;
    CSkinStatic* m_lblElapsed;
    CSkinStatic* m_captionStep;
    CSkinStatic* m_captionBand;
    CSkinStatic* m_captionFrom;
    CSkinStatic* m_captionTo;
    SingleBandSetupModel m_model;
    bool m_showing = false;
};
