/*
 * Builds the Spectrum Analyzer window around a SpectrumAnalyzerModel and writes that model's state
 * back into its controls. The constructor creates the plot, zoom slider, buttons, value buttons,
 * hidden range selectors and device list, and fills them from presets and the model. It then
 * initialises the model and applies the language last, so the language's texts replace those set
 * during creation. Clicks and the messages reaching OnMessage go into the model, and the model
 * calls ModelChanged to show its state. m_showing is set only during ModelChanged, so the slider
 * moves it makes are not taken as user zooms.
 */
#include "scan/CSpectrumAnalyzerDlg.h"

#include "app/Language.h"
#include "scan/CPlotCtrl.h"
#include "scan/PlotMessages.h"
#include "scan/SweepDialogControls.h"
#include "scan/SpectrumPresets.h"
#include "ui/CDropDownButton.h"
#include "ui/CRangeSlider.h"
#include "ui/CSkinButton.h"
#include "ui/CSkinStatic.h"
#include "ui/CValueButton.h"
#include "ui/ControlIds.h"
#include "ui/ControlResources.h"
#include "ui/PngButton.h"
#include "ui/RangeSliderMessages.h"

#include <QTreeWidget>

namespace {

constexpr int kDialogWidth = 900;
constexpr int kDialogHeight = 700;
// Wide enough for "720.000 MHz" in the value button's caption font.
constexpr int kValueButtonWidth = 130;
constexpr int kValueButtonLeft = 450;
// Side titles at x 320 get 450 - 5 - 320 = 125 px, so they end at 445, 5 px before the value
// buttons.
constexpr int kSideTitleWidth = kValueButtonLeft - 5 - 320;
// Captions start at 450 + 130 + 5 = 585, 5 px past the value buttons' right edge.
constexpr int kCaptionLeft = kValueButtonLeft + kValueButtonWidth + 5;
constexpr int kTitleIds[5] = {1121, 1122, 1123, 1124, 1125};

// The dialog's texts by language; the section titles start with the Chinese ones.
struct Captions {
    const char* window;
    const char* titles[5];
    const char* frequency;
    const char* level;
    const char* scan;
    const char* stop;
    const char* global;
    const char* peak;
    const char* manual;
    // The three captions of the hidden From, To and Step row, in that order.
    const char* hidden[3];
};
const Captions kEnglish{"Spectrum Analyzer",
                        {"Display", "Center", "BandWidth", "Level setting", "Marking"},
                        "Frequency:", "Level:", "Scan", "Stop", "GROBAL", "Peak", "Manual",
                        {"Frequency From", "Frequency TO", "Step"}};
const Captions kChinese{"频率扫描",
                        {"显示设置", "中心频率", "频率带宽", "电平设置", "标记点设置"},
                        "频率:", "电平:", "扫描", "停止", "全频", "峰值", "手动",
                        {"频率从", "频率到", "步进"}};

QString Text(const std::string& text) { return QString::fromStdString(text); }

PngButton* MakeToggle(QWidget* parent, int id, const QRect& rect) {
    auto* button = new PngButton(parent, id);
    // Size mode 0 scales the faces to the size the button has when they load.
    button->setGeometry(rect);
    button->SetImages2(IDP_BUTTON_NORMAL, IDP_BUTTON_PRESSED);
    button->m_drawMode = 1;
    return button;
}

// Gives the twenty entries 50, 100, ..., 1000 as strings, shared by the From and To selectors.
std::vector<std::string> FrequencyPresets() {
    std::vector<std::string> entries;
    for (int mhz = 50; mhz <= 1000; mhz += 50) entries.push_back(std::to_string(mhz));
    return entries;
}

// Seventeen step entries in ascending order. CreateSelectors looks up the stored step among them.
const std::vector<std::string> kStepPresets{"25",  "50",  "100", "150", "200",  "250",  "300",  "400", "500",
                                            "750", "800", "900", "1000", "2000", "3000", "4000", "5000"};

}  // namespace

CSpectrumAnalyzerDlg::CSpectrumAnalyzerDlg(QWidget* parent, SweepDialogAnswers answers)
    : SweepDialog(parent, std::move(answers)),
      m_plot(new CPlotCtrl(this)),
      m_slider(new CRangeSlider(this)),
      m_btnGlobal(MakeDialogButton(this, IDC_GLOBAL, {600, 20, 80, 20})),
      m_btnScan(MakeDialogButton(this, IDC_SCAN, {710, 20, 80, 20})),
      m_btnStop(MakeDialogButton(this, IDC_STOP, {800, 20, 80, 20})),
      m_btnHidden(MakeDialogButton(this, 1135, {620, 20, 80, 20})),
      m_btnPeak(MakeToggle(this, IDC_PEAK, {600, 510, 80, 24})),
      m_btnManual(MakeToggle(this, IDC_MANUAL, {600, 540, 80, 24})),
      m_centreButton(new CValueButton(this, SpectrumAnalyzerModel::IDC_CENTRE)),
      m_spanButton(new CValueButton(this, SpectrumAnalyzerModel::IDC_SPAN)),
      m_levelButton(new CValueButton(this, SpectrumAnalyzerModel::IDC_LEVEL)),
      m_markerButton(new CValueButton(this, SpectrumAnalyzerModel::IDC_MARKER)),
      m_lblLevelValue(nullptr),
      m_lblFrequencyValue(nullptr),
      m_lblLeft(nullptr),
      m_lblRight(nullptr),
      m_titles{},
      m_captions{},
      m_hiddenCaptions{},
      m_fromSelector(new CDropDownButton(this)),
      m_toSelector(new CDropDownButton(this)),
      m_stepSelector(new CDropDownButton(this)),
      m_deviceList(MakeReceiverList(this, IDC_DEVICE_LIST, {0, 472, 300, 150})),
      m_model(*this, TheLinkExchanges(), m_plot->Model()) {
    // The order of these calls matters. CreateControls makes the labels and slider that
    // ModelChanged writes. CreateValueButtons reads m_model.Value before m_model.Initialize runs.
    // SetLanguage comes last, so its texts replace the Chinese titles.
    CreateControls();
    LoadSpectrumPresets();
    FillDeviceList();
    SetUpSweepPlot(m_plot, "RF1:", "dB", -110.0f, 10.0f, PlotModel::kScan);
    CreateSelectors();
    CreateValueButtons();
    m_btnHidden->hide();
    m_model.Initialize();
    SetLanguage(g_language);
}

CSpectrumAnalyzerDlg::~CSpectrumAnalyzerDlg() { m_model.Close(); }

void CSpectrumAnalyzerDlg::CreateControls() {
    setFixedSize(kDialogWidth, kDialogHeight);
    const int w = kDialogWidth;
    m_plot->setGeometry(0, 50, w, 400);
    SetControlId(m_slider, IDC_SLIDER);
    m_slider->setGeometry(0, 451, w, 20);
    // Limits and selected range are both 0 to 100, so the slider starts with the whole span
    // selected.
    m_slider->SetMinMax(0, 100);
    m_slider->SetRange(0, 100);
    m_lblLeft = MakeDialogLabel(this, IDC_LEFT_READOUT, {w - 200, 470, 200, 20}, 0, 8);
    m_lblRight = MakeDialogLabel(this, IDC_RIGHT_READOUT, {w - 200, 490, 200, 20}, 0, 8);
    m_lblLeft->SetText("0");
    m_lblRight->SetText("0");

    // The titles left of the value buttons end before them, and the captions
    // right of them start after them: a label never lies over a button's end.
    const QRect titleRects[5] = {{450, 480, 120, 24}, {320, 510, kSideTitleWidth, 24}, {320, 540, kSideTitleWidth, 24},
                                 {320, 570, kSideTitleWidth, 24}, {600, 480, 120, 24}};
    for (int i = 0; i < 5; ++i) {
        m_titles[i] = MakeDialogLabel(this, kTitleIds[i], titleRects[i]);
        // The Chinese titles are only the starting text, and SetLanguage replaces them for
        // language 1 or 2.
        m_titles[i]->SetText(QString::fromUtf8(kChinese.titles[i]));
    }
    // Both captions run from x 585 to 700, 115 px wide, and their values sit at x 720.
    m_captions[0] = MakeDialogLabel(this, 1142, {kCaptionLeft, 570, 700 - kCaptionLeft, 24}, 2);
    m_captions[1] = MakeDialogLabel(this, 1143, {kCaptionLeft, 600, 700 - kCaptionLeft, 24}, 2);
    m_captions[0]->SetText("Frequency:");
    m_captions[1]->SetText("Level:");
    m_lblFrequencyValue = MakeDialogLabel(this, IDC_FREQUENCY_VALUE, {720, 570, 120, 24});
    m_lblLevelValue = MakeDialogLabel(this, IDC_LEVEL_VALUE, {720, 600, 120, 24});

    // The From, To and Step row along the top stays hidden. This covers these captions, the unit
    // labels below (kept in no member) and the selectors hidden in CreateSelectors.
    m_hiddenCaptions[0] = MakeDialogLabel(this, 1134, {20, 20, 100, 20}, 0, 8);
    m_hiddenCaptions[1] = MakeDialogLabel(this, 1136, {270, 20, 100, 20}, 0, 8);
    m_hiddenCaptions[2] = MakeDialogLabel(this, 1138, {530, 20, 40, 20}, 0, 8);
    m_hiddenCaptions[0]->SetText("Frequency From");
    m_hiddenCaptions[1]->SetText("Frequency TO");
    m_hiddenCaptions[2]->SetText("Step");
    for (CSkinStatic* caption : m_hiddenCaptions) caption->hide();
    const QRect unitRects[3] = {{220, 20, 40, 20}, {480, 20, 40, 20}, {670, 20, 40, 20}};
    const char* unitTexts[3] = {"MHz", "MHz", "KHz"};
    const int unitIds[3] = {1116, 1117, 1118};
    for (int i = 0; i < 3; ++i) {
        CSkinStatic* unit = MakeDialogLabel(this, unitIds[i], unitRects[i], 0, 8);
        unit->SetText(unitTexts[i]);
        unit->hide();
    }

    // Peak and Manual only notify the model, and their checked state is set in ModelChanged.
    connect(m_btnScan, &QPushButton::clicked, this, [this] { m_model.OnScan(); });
    connect(m_btnGlobal, &QPushButton::clicked, this, [this] { m_model.OnGlobal(); });
    connect(m_btnStop, &QPushButton::clicked, this, [this] { m_model.OnStopScan(); });
    connect(m_btnPeak, &QPushButton::clicked, this, [this] { m_model.OnPeak(); });
    connect(m_btnManual, &QPushButton::clicked, this, [this] { m_model.OnManual(); });
}

void CSpectrumAnalyzerDlg::CreateValueButtons() {
    const struct {
        CValueButton* button;
        QRect rect;
    } placed[4] = {{m_centreButton, {450, 510, kValueButtonWidth, 24}},
                   {m_spanButton, {450, 540, kValueButtonWidth, 24}},
                   {m_levelButton, {450, 570, kValueButtonWidth, 24}},
                   {m_markerButton, {700, 540, 50, 24}}};
    for (const auto& [button, rect] : placed) {
        button->SetBitmaps(IDB_BUTTON_FACE, IDB_BUTTON_FACE_LIT, IDB_BUTTON_FACE_LIT, IDB_BUTTON_FACE_LIT);
        button->SetDisabledBitmap(IDB_BUTTON_FACE);
        // After the faces, which size the button to themselves.
        button->setGeometry(rect);
        const int id = ControlId(button);
        // Limits and display kind come from the model by control id, and the start value from the
        // model before it is initialised.
        const SpectrumAnalyzerModel::ButtonRange range = SpectrumAnalyzerModel::RangeOf(id);
        button->SetRange(range.min, range.max);
        button->m_displayKind = SpectrumAnalyzerModel::DisplayKindOf(id);
        button->SetValue(m_model.Value(id));
    }
    // The marker button gets the same setup as the others but stays hidden.
    m_markerButton->hide();
}

void CSpectrumAnalyzerDlg::CreateSelectors() {
    const struct {
        CDropDownButton* selector;
        int id, listId;
        QRect rect;
        std::vector<std::string> entries;
        // profile refers to the stored setting string. PresetEntry turns it into the index
        // selected below.
        const std::string& profile;
    } selectors[3] = {{m_fromSelector, 1078, 1075, {130, 20, 80, 20}, FrequencyPresets(), g_strFre1},
                      {m_toSelector, 1080, 1076, {380, 20, 80, 20}, FrequencyPresets(), g_strFre2},
                      {m_stepSelector, 1141, 1079, {570, 20, 80, 20}, kStepPresets, g_strStep}};
    for (const auto& s : selectors) {
        SetControlId(s.selector, s.id);
        s.selector->setGeometry(s.rect);
        s.selector->SetBitmaps(IDB_DROPDOWN_FACE, IDB_DROPDOWN_FACE_HOT);
        s.selector->CreateDropDown(this, s.listId);
        for (const std::string& entry : s.entries) s.selector->AddString(Text(entry));
        s.selector->SetCurSel(PresetEntry(s.entries, s.profile));
        s.selector->hide();
    }
}

void CSpectrumAnalyzerDlg::FillDeviceList() {
    // The device list is filled once, from the receivers online when the dialog opens, and
    // ModelChanged does not refresh it.
    const QStringList titles = ReceiverColumnTitles(g_language);
    SetListColumns(m_deviceList, titles, static_cast<int>(titles.size()));
    AppendReceiverRows(m_deviceList, SpectrumAnalyzerModel::OnlineReceivers());
}

// Any id other than the four gives nullptr. ModelChanged asks only for those four, so it never
// gets null.
CValueButton* CSpectrumAnalyzerDlg::ValueButton(int controlId) const {
    switch (controlId) {
        case SpectrumAnalyzerModel::IDC_CENTRE: return m_centreButton;
        case SpectrumAnalyzerModel::IDC_SPAN: return m_spanButton;
        case SpectrumAnalyzerModel::IDC_LEVEL: return m_levelButton;
        case SpectrumAnalyzerModel::IDC_MARKER: return m_markerButton;
        default: return nullptr;
    }
}

LRESULT CSpectrumAnalyzerDlg::OnMessage(UINT message, WPARAM wParam, LPARAM lParam) {
    switch (message) {
        case WM_VALUEBUTTON_CHANGED:
            // wParam is the changed button's control id and lParam its new value.
            m_model.OnValueChanged(static_cast<int>(wParam), static_cast<int>(lParam));
            return 0;
        case WM_PLOT_HOVER:
            // For hover and click, lParam points to a text, and a zero lParam is dropped before
            // the model sees it.
            if (lParam != 0) m_model.OnPlotHover(reinterpret_cast<const char*>(lParam));
            return 0;
        case WM_PLOT_CLICK:
            if (lParam != 0) m_model.OnPlotClick(static_cast<int>(wParam), reinterpret_cast<const char*>(lParam));
            return 0;
        case WM_PLOT_SETFREQUENCY:
            m_model.OnPlotSetFrequency(static_cast<int>(lParam));
            return 0;
        case RANGE_CHANGED:
            // ShowSlider in ModelChanged moves the slider, and that move raises RANGE_CHANGED.
            // Ignoring the message while m_showing is set keeps the model's own zoom from coming
            // back as a user change.
            if (!m_showing) {
                double left = 0, right = 0;
                m_slider->GetRange(left, right);
                m_model.OnRangeChanged(left, right);
            }
            return 0;
        default:
            // WM_DROPDOWN_SELCHANGE: the hidden selectors choose nothing.
            return 0;
    }
}

void CSpectrumAnalyzerDlg::ModelChanged() {
    m_showing = true;
    for (int id : {SpectrumAnalyzerModel::IDC_CENTRE, SpectrumAnalyzerModel::IDC_SPAN, SpectrumAnalyzerModel::IDC_LEVEL,
                   SpectrumAnalyzerModel::IDC_MARKER}) {
        CValueButton* button = ValueButton(id);
        // Only a value that differs is written, so a button that already shows the model's value
        // is not touched.
        if (button->GetValue() != m_model.Value(id)) button->SetValue(m_model.Value(id));
    }
    // Exactly one of Peak and Manual is checked. m_checked is a plain field, so update() is needed
    // to repaint.
    m_btnPeak->m_checked = m_model.Manual() ? 0 : 1;
    m_btnManual->m_checked = m_model.Manual() ? 1 : 0;
    m_btnPeak->update();
    m_btnManual->update();
    // Only Stop follows the model here, and Scan and GLOBAL are not changed.
    m_btnStop->setEnabled(m_model.StopEnabled());
    m_lblLevelValue->SetText(Text(m_model.LevelReadout()));
    m_lblFrequencyValue->SetText(Text(m_model.FrequencyReadout()));
    ShowSlider(m_slider, m_lblLeft, m_lblRight, m_model.Slider());
    m_plot->Redraw();
    m_showing = false;
}

void CSpectrumAnalyzerDlg::SetLanguage(int language) {
    // For other languages nothing changes, including the window title, which only this method
    // sets.
    if (language != 1 && language != 2) return;
    const Captions& c = language == 1 ? kEnglish : kChinese;
    setWindowTitle(QString::fromUtf8(c.window));
    for (int i = 0; i < 5; ++i) m_titles[i]->SetText(QString::fromUtf8(c.titles[i]));
    m_captions[0]->SetText(QString::fromUtf8(c.frequency));
    m_captions[1]->SetText(QString::fromUtf8(c.level));
    m_btnScan->setText(QString::fromUtf8(c.scan));
    m_btnStop->setText(QString::fromUtf8(c.stop));
    m_btnGlobal->setText(QString::fromUtf8(c.global));
    m_btnPeak->setText(QString::fromUtf8(c.peak));
    m_btnManual->setText(QString::fromUtf8(c.manual));
    for (int i = 0; i < 3; ++i) m_hiddenCaptions[i]->SetText(QString::fromUtf8(c.hidden[i]));
}
