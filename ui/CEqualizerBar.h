#pragma once
// A graphic equaliser bar the main frame holds as a member but never shows.

#include <QWidget>
#include <array>

class QLabel;
class QSlider;

class CEqualizerBar : public QWidget {
    Q_OBJECT
public:
    explicit CEqualizerBar(QWidget* parent = nullptr);
    bool OnInitDialog();

private:
    std::array<QSlider*, 10> m_sliders{};
    std::array<QLabel*, 10> m_labels{};
};
