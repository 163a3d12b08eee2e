#pragma once
// The colour chooser bar the main frame holds as a member but never shows;
// its sliders would change the skin's hue and saturation.

#include <QWidget>

class QPushButton;
class QSlider;
class CColorChooserButton;

// Slider positions of the colour chooser and the shifts they stand for.
namespace colorchooser {
int HuePosition(double hueShift);                // 0..360
int SaturationPosition(double saturationShift);  // 0..200
double HueShiftOf(int huePosition);
double SaturationShiftOf(int saturationPosition);
}  // namespace colorchooser

class CColorChooserBar : public QWidget {
    Q_OBJECT
public:
    static constexpr int kHueSliderId = 1051;
    static constexpr int kSaturationSliderId = 1052;

    explicit CColorChooserBar(QWidget* parent = nullptr);

    // Sets the slider ranges and positions from the skin's current shifts.
    bool OnInitDialog();
    // A slider moved: hands the new shifts to the skin and redraws the main
    // window.
    void OnHScroll(QSlider* slider);

    QSlider* HueSlider() const { return m_hueSlider; }
    QSlider* SaturationSlider() const { return m_saturationSlider; }

private:
    CColorChooserButton* m_previousButton;
    CColorChooserButton* m_nextButton;
    QPushButton* m_resetLink;
    QSlider* m_saturationSlider;
    QSlider* m_hueSlider;
    int m_huePosition = 0;
    int m_saturationPosition = 0;
};
