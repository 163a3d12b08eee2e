#pragma once
// Three bars the main frame holds as members but never shows: a navigation
// bar, a colour chooser bar and a graphic equaliser bar. Only the colour
// chooser could change anything (the skin's hue and saturation).

#include <QPushButton>
#include <QWidget>
#include <array>

class QLabel;
class QSlider;

class CNavigationBar : public QWidget {
    Q_OBJECT
public:
    explicit CNavigationBar(QWidget* parent = nullptr);
    double Position() const { return m_position; }

private:
    double m_position = -1.0;  // none
    int m_flag = 1;
    int m_value = 50;
};

// An image button of the colour chooser: three frames (normal, highlighted,
// pressed), drawn centred.
class CColorChooserButton : public QPushButton {
    Q_OBJECT
public:
    CColorChooserButton(QSize frameSize, const QString& imageName, QWidget* parent = nullptr);
};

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

class CEqualizerBar : public QWidget {
    Q_OBJECT
public:
    explicit CEqualizerBar(QWidget* parent = nullptr);
    bool OnInitDialog();

private:
    std::array<QSlider*, 10> m_sliders{};
    std::array<QLabel*, 10> m_labels{};
};
