/*
 * Builds the Update dialog around an UpdateController. The UPDATE button starts the controller's
 * transfer, and the controller's change handler repaints the button and the progress bar from its
 * state. Every way of closing (OK, Cancel, the window's close box) first asks the controller
 * whether it may close, so a running transfer keeps the dialog open.
 */
#include "devices/CUpdateDlg.h"

#include "platform/DialogUnits.h"
#include "platform/PlatformConstants.h"
#include "ui/EnterEndsDialog.h"

#include <QCloseEvent>
#include <QCoreApplication>
#include <QProgressBar>
#include <QPushButton>

namespace {
constexpr int IDC_UPDATE = 1120;
constexpr int IDC_UPDATE_PROGRESS = 1076;

// An empty folder falls back to the executable's folder, converted to a std::string for the
// controller.
std::string ImageFolder(const QString& folder) {
    return (folder.isEmpty() ? QCoreApplication::applicationDirPath() : folder).toStdString();
}
}  // namespace

CUpdateDlg::CUpdateDlg(QWidget* parent, const QString& imageFolder, UpdateTiming timing)
    : QDialog(parent), m_controller(ImageFolder(imageFolder), timing),
      m_btnUpdate(new QPushButton("UPDATE", this)), m_progress(new QProgressBar(this)) {
    setWindowTitle("Update");
    setFixedSize(platform::DialogUnitSize(322, 123));
    m_btnUpdate->setObjectName(QString::number(IDC_UPDATE));
    m_btnUpdate->setGeometry(platform::DialogUnitRect(7, 15, 50, 14));
    m_progress->setObjectName(QString::number(IDC_UPDATE_PROGRESS));
    m_progress->setGeometry(platform::DialogUnitRect(7, 49, 130, 10));
    m_progress->setTextVisible(false);
    // A range of 0 to 1 at value 0 shows an empty bar before any transfer has started.
    m_progress->setRange(0, 1);
    m_progress->setValue(0);
    connect(m_btnUpdate, &QPushButton::clicked, this, [this] { m_controller.OnUpdate(); });
    m_controller.SetChangedHandler([this] { ShowState(); });
    new EnterEndsDialog(this);  // Enter closes; only a click on UPDATE starts a transfer
}

int CUpdateDlg::DoModal() { return exec() == QDialog::Accepted ? IDOK : IDCANCEL; }

void CUpdateDlg::ShowState() {
    m_btnUpdate->setEnabled(!m_controller.Running());
    // The maximum is at least 1, so a range of 0 from the controller never gives Qt a 0–0 range,
    // which would draw a busy indicator instead of an empty bar.
    m_progress->setRange(0, std::max(1, m_controller.ProgressRange()));
    m_progress->setValue(m_controller.ProgressPosition());
}

void CUpdateDlg::accept() {
    if (m_controller.CanClose()) QDialog::accept();
}

void CUpdateDlg::reject() {
    if (m_controller.CanClose()) QDialog::reject();
}

void CUpdateDlg::closeEvent(QCloseEvent* event) {
    if (!m_controller.CanClose()) event->ignore();
    else QDialog::closeEvent(event);
}
