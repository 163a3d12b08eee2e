/*
 * Maps the skin's hue and saturation shifts onto two horizontal sliders and back. OnInitDialog
 * reads the shifts from CVisualManager, converts them with HuePosition and SaturationPosition, and
 * sets the sliders while their signals are blocked. After that, each slider move runs OnHScroll.
 * OnHScroll converts both positions back with HueShiftOf and SaturationShiftOf, hands the pair to
 * the skin and repaints every visible top-level window. The four colorchooser functions are the
 * only bridge between positions and shifts, so each pair must stay inverse to each other.
 */
#include "ui/CColorChooserBar.h"

#include "ui/CColorChooserButton.h"
#include "ui/CVisualManager.h"

#include <QApplication>
#include <QLabel>
#include <QPushButton>
#include <QSlider>
#include <cmath>

namespace colorchooser {

int HuePosition(double hueShift) {
    return int(hueShift + 180.0);
}

int SaturationPosition(double saturationShift) {
    const double scaled = saturationShift + 1.0;
    return int(scaled * scaled * 100.0);
}

double HueShiftOf(int huePosition) {
    return huePosition - 180.0;
}

// Inverse of SaturationPosition: position 25 gives sqrt(0.25) - 1 = -0.5, position 0 gives -1, and
// position 200 gives about 0.414.
double SaturationShiftOf(int saturationPosition) {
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
    new QLabel("Hue:", this);
    new QLabel("Saturation:", this);
    m_hueSlider->setProperty("controlId", kHueSliderId);
    m_saturationSlider->setProperty("controlId", kSaturationSliderId);
    // Both sliders route to OnHScroll, which reads both values, so moving either one sends the
    // whole pair of shifts.
    connect(m_hueSlider, &QSlider::valueChanged, this, [this] { OnHScroll(m_hueSlider); });
    connect(m_saturationSlider, &QSlider::valueChanged, this, [this] { OnHScroll(m_saturationSlider); });
}

bool CColorChooserBar::OnInitDialog() {
    const CVisualManager* skin = CVisualManager::GetInstance();
    const double hue = skin ? skin->m_dHueShift : 0.0;
    const double saturation = skin ? skin->m_dSaturationShift : 0.0;
    // The blockers stop setRange and setValue from firing valueChanged. Without them, initialising
    // would push the shifts straight back to the skin and repaint everything.
    const QSignalBlocker hueBlock(m_hueSlider);
    const QSignalBlocker saturationBlock(m_saturationSlider);
    m_hueSlider->setRange(0, 360);
    m_hueSlider->setValue(colorchooser::HuePosition(hue));
    m_saturationSlider->setRange(0, 200);
    m_saturationSlider->setValue(colorchooser::SaturationPosition(saturation));
    // The positions are read back from the sliders rather than from the converted values, so they
    // match whatever setValue actually kept.
    m_huePosition = m_hueSlider->value();
    m_saturationPosition = m_saturationSlider->value();
    return true;
}

void CColorChooserBar::OnHScroll(QSlider* slider) {
    // Ignores any slider other than the two this bar owns.
    if (slider != m_hueSlider && slider != m_saturationSlider) return;
    m_huePosition = m_hueSlider->value();
    m_saturationPosition = m_saturationSlider->value();
    CVisualManager* skin = CVisualManager::GetInstance();
    // Without a skin instance the positions are still recorded, but nothing changes on screen.
    if (!skin) return;
    skin->SetHueSaturation(colorchooser::HueShiftOf(m_huePosition),
                           colorchooser::SaturationShiftOf(m_saturationPosition));
    // Every visible top-level window is repainted so the recoloured skin shows everywhere, not
    // only in the window holding this bar.
    for (QWidget* window : QApplication::topLevelWidgets()) {
        if (window->isVisible()) window->update();
    }
}
