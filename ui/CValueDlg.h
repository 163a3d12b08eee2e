#pragma once
// The "Value" dialog: one number typed in the unit the value button shows.

#include <QDialog>

class QLineEdit;

class CValueDlg : public QDialog {
    Q_OBJECT
public:
    static constexpr int kValueEditId = 1098;

    explicit CValueDlg(QWidget* parent = nullptr);

    // The number shown on opening and, after OK, the number typed.
    float m_value = 0.0f;

    void accept() override;

protected:
    void showEvent(QShowEvent* event) override;

private:
    // Writes m_value to the edit, or reads it back; a text that is not a
    // number is refused with a prompt and false.
    void DoDataExchange(bool save, bool* ok = nullptr);

    QLineEdit* m_edit = nullptr;
};
