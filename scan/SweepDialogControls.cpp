/*
 * Builds the controls that the sweep dialogs share and pushes the model's views into them. Each
 * function works only on the widgets it is given, and every control it creates is made with the
 * given parent.
 */
#include "scan/SweepDialogControls.h"

#include "scan/CPlotCtrl.h"
#include "ui/CRangeSlider.h"
#include "ui/CSkinButton.h"
#include "ui/CSkinStatic.h"
#include "ui/ControlIds.h"
#include "ui/ControlResources.h"
#include "ui/LastRowKeeper.h"
#include "ui/SkinScrollBars.h"

#include <QHeaderView>
#include <QTreeWidget>

namespace {

constexpr int kColumnWidth = 100;

QString Text(const std::string& text) { return QString::fromStdString(text); }

}  // namespace

// Every button gets the same face bitmaps, plain and lit, in its enabled and disabled states.
CSkinButton* MakeDialogButton(QWidget* parent, int id, const QRect& rect) {
    auto* button = new CSkinButton(parent, id);
    button->setGeometry(rect);
    button->SetBitmaps(IDB_BUTTON_FACE, IDB_BUTTON_FACE_LIT, IDB_BUTTON_FACE_LIT, IDB_BUTTON_FACE, IDB_BUTTON_FACE_LIT,
                       IDB_BUTTON_FACE_LIT);
    button->SetDisabledBitmaps(IDB_BUTTON_FACE, IDB_BUTTON_FACE_LIT);
    return button;
}

CSkinStatic* MakeDialogLabel(QWidget* parent, int id, const QRect& rect, int align, int fontSize) {
    auto* label = new CSkinStatic(parent, id);
    label->setGeometry(rect);
    label->m_align = align;
    label->m_fontSize = fontSize;
    label->SetBackgroundMode(1);
    return label;
}

// Qt's parent owns the list, and SetControlId ties the dialog's control id to it.
QTreeWidget* MakeReceiverList(QWidget* parent, int id, const QRect& rect) {
    auto* list = new QTreeWidget(parent);
    SetControlId(list, id);
    list->setGeometry(rect);
    list->setRootIsDecorated(false);
    list->setAllColumnsShowFocus(true);
    list->setSelectionBehavior(QAbstractItemView::SelectRows);
    list->header()->setDefaultAlignment(Qt::AlignLeft | Qt::AlignVCenter);
    LastRowKeeper::Install(list);
    UseSkinScrollBars(list);
    return list;
}

// A column count of 0 still makes one column but sets no width, and empty titles keep the current
// headers.
void SetListColumns(QTreeWidget* list, const QStringList& titles, int columnCount) {
    list->setColumnCount(std::max(columnCount, 1));
    if (!titles.isEmpty()) list->setHeaderLabels(titles);
    for (int column = 0; column < columnCount; ++column) list->setColumnWidth(column, kColumnWidth);
}

// Language 1 gives English titles and 2 Chinese; any other gives an empty list, which
// SetListColumns leaves unapplied.
QStringList ReceiverColumnTitles(int language) {
    if (language == 1) return {"ID", "Name", "Frequency"};
    if (language == 2) return {"ID", QStringLiteral("名称"), QStringLiteral("频率")};
    return {};
}

void AppendReceiverRows(QTreeWidget* list, const std::vector<UnitSweepModel::ReceiverRow>& rows) {
    for (const UnitSweepModel::ReceiverRow& row : rows) {
        new QTreeWidgetItem(list, {Text(row.id), Text(row.name), Text(row.frequency)});
    }
    // On an empty list, topLevelItem(-1) returns null, so nothing scrolls.
    if (QTreeWidgetItem* last = list->topLevelItem(list->topLevelItemCount() - 1)) list->scrollToItem(last);
}

// The frequency range starts at 0 to 16 until the plot is ranged for a sweep; the buffers are set
// up through the control and everything else on its model.
void SetUpSweepPlot(CPlotCtrl* plot, const char* seriesTitle, const char* unit, float levelLow, float levelHigh,
                    int displayMode) {
    PlotModel& model = plot->Model();
    model.EnableSeries(1, true);
    model.SetSeriesTitle(1, seriesTitle);
    model.SetUnit(unit);
    model.SetRanges(levelLow, levelHigh, 0, 16);
    plot->InitBuffers(1);
    model.SetGridSpacing(15);
    model.SetLabelStyle(4);
    plot->SetDisplayMode(displayMode);
}

// The readouts show and hide with the slider, and their text is set even while they are hidden.
void ShowSlider(CRangeSlider* slider, CSkinStatic* leftReadout, CSkinStatic* rightReadout,
                const UnitSweepModel::SliderView& view) {
    slider->SetMinMax(view.min, view.max);
    slider->SetRange(view.left, view.right);
    slider->setVisible(view.visible);
    leftReadout->setVisible(view.visible);
    rightReadout->setVisible(view.visible);
    leftReadout->SetText(Text(view.leftReadout));
    rightReadout->SetText(Text(view.rightReadout));
}
