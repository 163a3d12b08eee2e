#pragma once
// A navigation bar the main frame holds as a member but never shows.

#include <QWidget>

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
