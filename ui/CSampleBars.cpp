/*
 * Builds three bar widgets. The navigation bar only sets an object name. The colour chooser bar
 * ties two sliders to the CVisualManager singleton's hue and saturation shifts. The equaliser bar
 * lays out ten vertical sliders with band labels. For the colour chooser, OnInitDialog loads the
 * sliders from the skin with signals blocked, and afterwards each slider change runs OnHScroll,
 * which pushes both shifts to the skin and repaints the visible top-level windows. The
 * colorchooser functions convert between shifts and slider positions: hue is a linear offset and
 * saturation a square.
 */
#include "ui/CSampleBars.h"

#include "ui/CVisualManager.h"

#include <QApplication>
#include <QFontMetrics>
#include <QLabel>
#include <QSlider>
#include <cmath>

// --- navigation bar --------------------------------------------------------

CNavigationBar::CNavigationBar(QWidget* parent) : QWidget(parent) {
    setObjectName("NavigationBar");
}

// --- colour chooser --------------------------------------------------------

CColorChooserButton::CColorChooserButton(QSize frameSize, const QString& imageName, QWidget* parent)
    : QPushButton(parent) {
    setFlat(true);
    // The fixed frame size applies only when an image name is given; otherwise the button keeps
    // normal sizing.
    if (!imageName.isEmpty()) setFixedSize(frameSize);
}

namespace colorchooser {

int HuePosition(double hueShift) {
    // Hue shifts from -180 to 180 map onto 0 to 360, so -30 gives 150. int() truncates toward
    // zero.
    return int(hueShift + 180.0);
}

int SaturationPosition(double saturationShift) {
    const double scaled = saturationShift + 1.0;
    // Position is (shift + 1) squared times 100, so a shift of 0 gives 100 and -1 gives 0.
    // Truncation can land one step low: 0.41 gives 198.81, which becomes 198.
    return int(scaled * scaled * 100.0);
}

double HueShiftOf(int huePosition) {
    return huePosition - 180.0;
}

double SaturationShiftOf(int saturationPosition) {
    // This inverts SaturationPosition: 100 gives 0, 0 gives -1 and 200 gives about 0.414.
    return std::sqrt(saturationPosition * 0.01) - 1.0;
}

}  // namespace colorchooser

CColorChooserBar::CColorChooserBar(QWidget* parent)
    : QWidget(parent),
      m_previousButton(new CColorChooserButton({18, 18}, "IDB_BTN_BAR_PREV", this)),
      m_nextButton(new CColorChooserButton({18, 18}, "IDB_BTN_BAR_NEXT", this)),
      m_resetLink(new QPushButton("Reset", this)),
      m_saturationSlider(new QSlider(Qt::Horizontal, this)),
      m_hueSlider(new QSlider(Qt::Horizontal, this)) {
    m_previousButton->setText("<");
    m_nextButton->setText(">");
    m_resetLink->setFlat(true);
    // These labels are parented to the bar and never referenced again.
    new QLabel("Hue:", this);
    new QLabel("Saturation:", this);
    m_hueSlider->setProperty("controlId", kHueSliderId);
    m_saturationSlider->setProperty("controlId", kSaturationSliderId);
    // valueChanged also fires on programmatic changes, which is why OnInitDialog blocks these
    // signals.
    connect(m_hueSlider, &QSlider::valueChanged, this, [this] { OnHScroll(m_hueSlider); });
    connect(m_saturationSlider, &QSlider::valueChanged, this, [this] { OnHScroll(m_saturationSlider); });
}

bool CColorChooserBar::OnInitDialog() {
    const CVisualManager* skin = CVisualManager::GetInstance();
    // Without a skin both shifts count as zero, which puts the sliders at 180 and 100.
    const double hue = skin ? skin->m_dHueShift : 0.0;
    const double saturation = skin ? skin->m_dSaturationShift : 0.0;
    // The blockers stop the setup below from running OnHScroll and writing the positions back to
    // the skin. They lift when the function returns.
    const QSignalBlocker hueBlock(m_hueSlider);
    const QSignalBlocker saturationBlock(m_saturationSlider);
    // The range is set before the value because QSlider's default 0 to 99 range would clamp 180
    // down to 99.
    m_hueSlider->setRange(0, 360);
    m_hueSlider->setValue(colorchooser::HuePosition(hue));
    m_saturationSlider->setRange(0, 200);
    m_saturationSlider->setValue(colorchooser::SaturationPosition(saturation));
    m_huePosition = m_hueSlider->value();
    m_saturationPosition = m_saturationSlider->value();
    return true;
}

void CColorChooserBar::OnHScroll(QSlider* slider) {
    if (slider != m_hueSlider && slider != m_saturationSlider) return;
    // Both positions are read whichever slider moved, because the skin takes hue and saturation
    // together.
    m_huePosition = m_hueSlider->value();
    m_saturationPosition = m_saturationSlider->value();
    CVisualManager* skin = CVisualManager::GetInstance();
    if (!skin) return;
    skin->SetHueSaturation(colorchooser::HueShiftOf(m_huePosition),
                           colorchooser::SaturationShiftOf(m_saturationPosition));
    // Every visible top-level window is repainted so it picks up the new skin colours.
    for (QWidget* window : QApplication::topLevelWidgets()) {
        if (window->isVisible()) window->update();
    }
}

// --- equaliser -------------------------------------------------------------

CEqualizerBar::CEqualizerBar(QWidget* parent) : QWidget(parent) {
    static const char* const kTexts[10] = {"31Hz", "62", "125", "250", "500", "1KHz", "2", "4", "8", "16KHz"};
    for (int i = 0; i < 10; ++i) {
        m_sliders[i] = new QSlider(Qt::Vertical, this);
        m_labels[i] = new QLabel(kTexts[i], this);
        m_labels[i]->setAlignment(Qt::AlignHCenter | Qt::AlignTop);
    }
}

bool CEqualizerBar::OnInitDialog() {
    QFont font = QApplication::font();
    // The labels get a 9-pixel copy of the application font. The label height below, though, comes
    // from the application font itself.
    font.setPixelSize(9);
    const int textHeight = QFontMetrics(QApplication::font()).height();
    for (int i = 0; i < 10; ++i) {
        // Columns are 22 pixels wide from x 12, so slider 3 sits at x 78. Each label is 4 pixels
        // wider, centred on its column, and starts 4 pixels below the 75-pixel slider.
        m_sliders[i]->setGeometry(12 + 22 * i, 0, 22, 75);
        m_sliders[i]->setRange(0, 100);
        m_sliders[i]->setValue(50);
        m_labels[i]->setFont(font);
        m_labels[i]->setGeometry(12 + 22 * i - 2, 75 + 4, 22 + 4, 2 * textHeight);
    }
    return true;
}
