/*
 * Builds the address dialog: a labelled edit holding the current target address, with OK and
 * Cancel below. Each edit re-checks the trimmed text and enables OK only when it parses as an IPv4
 * address. Accepting stores that text as the target and in the profile before the dialog closes.
 */
#include "devices/SearchDlg.h"

#include "app/TargetAddress.h"
#include "platform/PlatformConstants.h"
#include "platform/ProfileSettings.h"
#include "platform/UdpSocket.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QVBoxLayout>

namespace {
constexpr int IDC_ADDRESS = 1001;

std::string TypedAddress(const QLineEdit* edit) { return edit->text().trimmed().toStdString(); }
}  // namespace

CSearchDlg::CSearchDlg(QWidget* parent)
    : QDialog(parent), m_address(new QLineEdit(this)), m_ok(new QPushButton("OK", this)),
      m_cancel(new QPushButton("Cancel", this)) {
    setWindowTitle("Search");
    m_address->setObjectName(QString::number(IDC_ADDRESS));
    m_address->setText(QString::fromStdString(TargetIp()));

    auto* buttons = new QHBoxLayout;
    buttons->addStretch();
    buttons->addWidget(m_ok);
    buttons->addWidget(m_cancel);
    auto* layout = new QVBoxLayout(this);
    layout->addWidget(new QLabel("IP", this));
    layout->addWidget(m_address);
    layout->addLayout(buttons);

    m_ok->setDefault(true);
    connect(m_ok, &QPushButton::clicked, this, &CSearchDlg::accept);
    connect(m_cancel, &QPushButton::clicked, this, &CSearchDlg::reject);
    connect(m_address, &QLineEdit::textChanged, this, &CSearchDlg::UpdateOkButton);
    // Run once here because the text above was set before textChanged was connected; an empty
    // target starts with OK disabled.
    UpdateOkButton();
}

int CSearchDlg::DoModal() { return exec() == QDialog::Accepted ? IDOK : IDCANCEL; }

void CSearchDlg::UpdateOkButton() { m_ok->setEnabled(platform::ParseIpv4(TypedAddress(m_address)).has_value()); }

void CSearchDlg::accept() {
    // Only a complete dotted address can become the target.
    const std::string address = TypedAddress(m_address);
    // Parsed again rather than trusting OK's state, so any call of accept with an incomplete
    // address stores nothing and leaves the dialog open.
    if (!platform::ParseIpv4(address)) return;
    SetTargetIp(address);
    platform::WriteProfileString(kProfileSection, kProfileHostIp, address);
    QDialog::accept();
}
