#pragma once
// The dialog background colour, RGB(193,210,240) with black text, given to
// every dialog (message boxes included) that does not set a palette of its own.

#include <QColor>
#include <QObject>

QColor DialogBkColor();

class DialogBackground : public QObject {
public:
    explicit DialogBackground(QColor background, QObject* parent = nullptr);

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    QColor m_background;
};
