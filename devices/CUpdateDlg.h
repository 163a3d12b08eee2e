#pragma once
// The Update dialog: one button sends the firmware image beside the
// executable to the unit, a progress bar follows the blocks. It shows an
// UpdateController and cannot be closed while a transfer runs.

#include "devices/UpdateController.h"

#include <QDialog>

class QProgressBar;
class QPushButton;

class CUpdateDlg : public QDialog {
    Q_OBJECT

public:
    // imageFolder: empty for the executable's folder.
    explicit CUpdateDlg(QWidget* parent = nullptr, const QString& imageFolder = {}, UpdateTiming timing = {});

    int DoModal();

    UpdateController& Controller() { return m_controller; }
    QPushButton* UpdateButton() const { return m_btnUpdate; }
    QProgressBar* Progress() const { return m_progress; }

    void reject() override;
    void accept() override;

protected:
    void closeEvent(QCloseEvent* event) override;

private:
    void ShowState();

    UpdateController m_controller;
    QPushButton* m_btnUpdate;
    QProgressBar* m_progress;
};
