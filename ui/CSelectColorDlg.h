#pragma once
// "Select Colour": picks a colour by hue, saturation and luminance or by red,
// green and blue, with a hue/saturation field, a luminance bar, the current
// and new colour side by side, a hexadecimal Ref text and twenty custom
// colours kept for the whole run. On OK the caller reads Red(), Green(),
// Blue().

#include "ui/ColorPickerModel.h"

#include <QCursor>
#include <QDialog>
#include <QImage>
#include <map>

class QLineEdit;

class CSelectColorDlg : public QDialog {
    Q_OBJECT
public:
    enum ControlIds {
        kAddCustomId = 3,
        kHueEditId = 1003,
        kSatEditId = 1004,
        kLumEditId = 1005,
        kRedEditId = 1006,
        kGreenEditId = 1007,
        kBlueEditId = 1008,
        kRefEditId = 1012,
    };

    CSelectColorDlg(std::uint8_t r, std::uint8_t g, std::uint8_t b, QWidget* parent = nullptr);

    std::uint8_t Red() const { return m_model.m_red; }
    std::uint8_t Green() const { return m_model.m_green; }
    std::uint8_t Blue() const { return m_model.m_blue; }
    const ColorPickerModel& Model() const { return m_model; }
    QLineEdit* EditById(int id) const;

    void accept() override;
    void OnAddCustomColor();

protected:
    void paintEvent(QPaintEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;
    void mouseMoveEvent(QMouseEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;

private:
    void CreateControls();
    void OnEditChanged(int id);
    void ReadEdits();
    void WriteEdits();
    void RefreshCursor();

    void DrawBottomBand(QPainter& painter);
    void DrawColorField(QPainter& painter);
    void DrawLumBar(QPainter& painter);
    void DrawCross(QPainter& painter);
    void DrawLumMarker(QPainter& painter);
    void DrawCurrentColor(QPainter& painter);
    void DrawNewColor(QPainter& painter);
    void DrawCustomColors(QPainter& painter);
    static void DrawSunkenFrame(QPainter& painter, const QRect& rect);

    ColorPickerModel m_model;
    QImage m_field;
    QCursor m_dragCursor;
    std::map<int, QLineEdit*> m_edits;
};
