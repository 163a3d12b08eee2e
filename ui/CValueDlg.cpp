/*
 * Edits one float in a small fixed-size dialog: showing it copies m_value into the line edit, and
 * OK reads the edit back and closes only when the text is a finite number.
 */
#include "ui/CValueDlg.h"

#include "platform/MessageBoxes.h"
#include "ui/ControlIds.h"

#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <cmath>

CValueDlg::CValueDlg(QWidget* parent) : QDialog(parent) {
    setWindowTitle(QStringLiteral("Value"));
    setFixedSize(220, 90);

    auto* label = new QLabel(QStringLiteral("Value"), this);
    label->setGeometry(14, 18, 40, 20);

    m_edit = new QLineEdit(this);
    SetControlId(m_edit, kValueEditId);
    m_edit->setGeometry(60, 16, 146, 24);

    auto* ok = new QPushButton(QStringLiteral("OK"), this);
    SetControlId(ok, IDOK);
    ok->setGeometry(44, 54, 76, 26);
    ok->setDefault(true);
    connect(ok, &QPushButton::clicked, this, &CValueDlg::accept);

    auto* cancel = new QPushButton(QStringLiteral("Cancel"), this);
    SetControlId(cancel, IDCANCEL);
    cancel->setGeometry(130, 54, 76, 26);
    connect(cancel, &QPushButton::clicked, this, &CValueDlg::reject);
}

// Fills the edit just before the dialog appears, so a caller sets m_value first; selecting all
// lets typing replace the old number.
void CValueDlg::showEvent(QShowEvent* event) {
    DoDataExchange(false);
    m_edit->setFocus();
    m_edit->selectAll();
    QDialog::showEvent(event);
}

void CValueDlg::accept() {
    bool ok = false;
    DoDataExchange(true, &ok);
    if (ok) QDialog::accept();
}

void CValueDlg::DoDataExchange(bool save, bool* ok) {
    if (!save) {
        // Six significant digits: 0.1f shows as 0.1, 1234567 as 1.23457e+06.
        m_edit->setText(QString::asprintf("%.*g", 6, static_cast<double>(m_value)));
        return;
    }
    bool parsed = false;
    const double number = m_edit->text().trimmed().toDouble(&parsed);
    // Parsed as double, then narrowed; text such as 1e39 overflows float to infinity and is
    // refused like non-numeric text.
    const float value = static_cast<float>(number);
    if (!parsed || !std::isfinite(value)) {
        platform::StandardMessageBox("Please enter a number.", "", MB_OK | MB_ICONEXCLAMATION);
        m_edit->setFocus();
        m_edit->selectAll();
        if (ok) *ok = false;
        return;
    }
    m_value = value;
    if (ok) *ok = true;
}
