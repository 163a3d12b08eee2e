/*
 * Provides a modal OK/Cancel dialog titled with a caption, and maps pending action codes to those
 * captions.
 */
#include "devices/PlaceholderDialog.h"

#include "app/PendingAction.h"
#include "platform/PlatformConstants.h"

#include <QDialogButtonBox>
#include <QVBoxLayout>

PlaceholderDialog::PlaceholderDialog(const QString& caption, QWidget* parent) : QDialog(parent) {
    setWindowTitle(caption);
    auto* buttons = new QDialogButtonBox(QDialogButtonBox::Ok | QDialogButtonBox::Cancel, this);
    connect(buttons, &QDialogButtonBox::accepted, this, &QDialog::accept);
    connect(buttons, &QDialogButtonBox::rejected, this, &QDialog::reject);
    // The layout and the button box are parented to the dialog, which deletes them along with
    // itself.
    auto* layout = new QVBoxLayout(this);
    layout->addWidget(buttons);
}

// Any result other than Accepted, including closing the window, counts as IDCANCEL.
int PlaceholderDialog::DoModal() { return exec() == QDialog::Accepted ? IDOK : IDCANCEL; }

QString ActionDialogCaption(int actionCode) {
    switch (actionCode) {
        case ACTION_RF_SCAN: return "RF Scan";
        case ACTION_SINGLE_BAND_SETUP: return "Single Band Setup";
        case ACTION_SPECTRUM_ANALYZER: return "Spectrum Analyzer";
        case ACTION_MULTI_BAND_SETUP: return "Multi Band Setup";
        case ACTION_FIRMWARE_UPDATE: return "Update";
        // Codes without a caption get an empty string.
        default: return {};
    }
}
