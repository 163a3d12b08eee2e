#pragma once
// The list inside a drop-down selector's popup: one 40-pixel row per item,
// dark rows with white text, the selection in teal. It shows the selector's
// DropDownSelection and tells the popup about picks and keyboard moves.

#include "ui/DropDownSelection.h"
#include "ui/IDropDownListOwner.h"

#include <QColor>
#include <QFont>
#include <QListWidget>

class CDropDownListBox : public QListWidget {
    Q_OBJECT
public:
    static constexpr int kListId = 1125;

    CDropDownListBox(QWidget* parent, IDropDownListOwner* owner, DropDownSelection* selection);

    // Only the first call has an effect.
    void SetItemFont(const QFont& font);
    // Rebuilds the rows and the highlight from the selection.
    void SyncFromSelection();

    const QColor m_frameColor{27, 34, 50};
    const QColor m_backColor{27, 34, 50};
    const QColor m_selColor{13, 133, 138};
    const QColor m_textColor{255, 255, 255};
    const QColor m_highlightTextColor{255, 255, 255};

protected:
    void mouseMoveEvent(QMouseEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;
    void mouseDoubleClickEvent(QMouseEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;

private:
    void ShowSelection();

    IDropDownListOwner* m_owner;
    DropDownSelection* m_selection;
    bool m_fontSet = false;
};
