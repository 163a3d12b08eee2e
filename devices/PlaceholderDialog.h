#pragma once
// A modal dialog that stands in for a dialog not built yet: its caption
// names the dialog; OK and Cancel close it.

#include <QDialog>

class PlaceholderDialog : public QDialog {
    Q_OBJECT

public:
    explicit PlaceholderDialog(const QString& caption, QWidget* parent = nullptr);

    // Runs the dialog modally; IDOK or IDCANCEL.
    int DoModal();
};

// Caption of the dialog of a pending action code 3 to 10; empty for any other code.
QString ActionDialogCaption(int actionCode);
