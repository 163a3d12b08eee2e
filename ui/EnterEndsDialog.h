#pragma once
// Enter ends a dialog as its OK would, whatever control has the focus: no
// push button of the dialog takes Enter for itself, so Enter never starts
// what a button starts. Escape stays the dialog's own (reject).

#include <QObject>

class QDialog;

class EnterEndsDialog : public QObject {
public:
    // Installs itself on dialog, which owns it.
    explicit EnterEndsDialog(QDialog* dialog);

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    QDialog* m_dialog;
};
