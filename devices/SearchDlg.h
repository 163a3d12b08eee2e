#pragma once
// The device search dialog, for now without the network search: the
// operator types the unit's address. OK stores it as the target address and
// in the profile and ends the dialog with IDOK; any other close is IDCANCEL.

#include <QDialog>

class QLineEdit;
class QPushButton;

class CSearchDlg : public QDialog {
    Q_OBJECT

public:
    explicit CSearchDlg(QWidget* parent = nullptr);

    // Runs the dialog modally; IDOK or IDCANCEL.
    int DoModal();

    QLineEdit* AddressEdit() const { return m_address; }
    QPushButton* OkButton() const { return m_ok; }
    QPushButton* CancelButton() const { return m_cancel; }

    void accept() override;

private:
    void UpdateOkButton();

    QLineEdit* m_address;
    QPushButton* m_ok;
    QPushButton* m_cancel;
};
