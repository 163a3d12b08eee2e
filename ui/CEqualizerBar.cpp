/*
 * Builds ten vertical sliders, each with a band label, and places them at fixed pixel positions,
 * each set to 50 in a 0..100 range.
 */
#include "ui/CEqualizerBar.h"

#include <QApplication>
#include <QFontMetrics>
#include <QLabel>
#include <QSlider>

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
    font.setPixelSize(9);
    // The row height comes from the application font, not the 9-pixel label font, so each label
    // gets room for two lines of the larger text.
    const int textHeight = QFontMetrics(QApplication::font()).height();
    for (int i = 0; i < 10; ++i) {
        // Columns are 22 pixels wide from x = 12. Band 3 sits at x 78..99, and its label is
        // widened by 2 pixels on each side to 76..101, starting 4 pixels below the 75-pixel
        // slider.
        m_sliders[i]->setGeometry(12 + 22 * i, 0, 22, 75);
        m_sliders[i]->setRange(0, 100);
        m_sliders[i]->setValue(50);
        m_labels[i]->setFont(font);
        m_labels[i]->setGeometry(12 + 22 * i - 2, 75 + 4, 22 + 4, 2 * textHeight);
    }
    return true;
}
