#pragma once
// Controls the sweep dialogs create alike: skinned dialog buttons and labels
// with white text over the dialog's background, receiver lists, the plot
// of one series, and the slider with its readouts.

#include "scan/UnitSweepModel.h"

#include <QRect>
#include <QStringList>
#include <vector>

class CPlotCtrl;
class CRangeSlider;
class CSkinButton;
class CSkinStatic;
class QTreeWidget;
class QWidget;

CSkinButton* MakeDialogButton(QWidget* parent, int id, const QRect& rect);
// A white label over the dialog's background; align: 0 near, 1 centre, 2 far.
CSkinStatic* MakeDialogLabel(QWidget* parent, int id, const QRect& rect, int align = 0, int fontSize = 12);

// A list of rows selected whole, with left-aligned headers, no tree lines and
// the skin's scroll bars; it keeps showing its end while it is at its end.
QTreeWidget* MakeReceiverList(QWidget* parent, int id, const QRect& rect);
// The columns (at least one) with their titles, each 100 pixels wide.
void SetListColumns(QTreeWidget* list, const QStringList& titles, int columnCount);
// "ID", "Name", "Frequency" in the language's words; none for another language.
QStringList ReceiverColumnTitles(int language);
// Appends a row per receiver and scrolls to the last one.
void AppendReceiverRows(QTreeWidget* list, const std::vector<UnitSweepModel::ReceiverRow>& rows);

// Series 1 with its title and unit over the level range and 0 to 16 MHz,
// buffers for x step 1, grid spacing 15, label style 4, and the display mode.
void SetUpSweepPlot(CPlotCtrl* plot, const char* seriesTitle, const char* unit, float levelLow, float levelHigh,
                    int displayMode);

// The slider and its two readouts as the model's view has them.
void ShowSlider(CRangeSlider* slider, CSkinStatic* leftReadout, CSkinStatic* rightReadout,
                const UnitSweepModel::SliderView& view);
