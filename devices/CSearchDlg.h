#pragma once
// The Search dialog: finds the networked units on the station's network and
// chooses the one every command goes to. It shows a SearchController: the
// list of units found, the sweep's progress, the address editor and the
// Search, OK and Cancel buttons. IDOK when a unit was chosen.

#include "devices/SearchController.h"
#include "ui/CTiledDialog.h"

class CSkinStatic;
class PngButton;
class QLineEdit;
class QProgressBar;
class QTreeWidget;
class QTreeWidgetItem;

class CSearchDlg : public CTiledDialog {
    Q_OBJECT

public:
    explicit CSearchDlg(QWidget* parent = nullptr);

    // Runs the dialog modally; IDOK or IDCANCEL.
    int DoModal();
    void SetLanguage(int language);

    SearchController& Controller() { return m_controller; }
    QTreeWidget* FoundList() const { return m_foundList; }
    QProgressBar* Progress() const { return m_progress; }
    QLineEdit* AddressEdit() const { return m_ipAddress; }
    PngButton* SearchButton() const { return m_btnSearch; }
    PngButton* OkButton() const { return m_btnOk; }
    PngButton* CancelButton() const { return m_btnCancel; }

    void accept() override;
    void reject() override;

protected:
    void closeEvent(QCloseEvent* event) override;

private:
    void ShowState();
    int RowOf(QTreeWidgetItem* item) const;

    SearchController m_controller;
    QTreeWidget* m_foundList;
    QProgressBar* m_progress;
    CSkinStatic* m_ipLabel;
    QLineEdit* m_ipAddress;
    PngButton* m_btnSearch;
    PngButton* m_btnOk;
    PngButton* m_btnCancel;
};
