/*
 * Implements one channel strip. Each operation reads the receiver record or records it needs,
 * passes them to the strip's model, and then calls Apply. Apply starts or stops the battery flash
 * timer to match the model's view, and repaints only when the model reports a change. Painting
 * tiles the background, or fills it with the window colour when tiling fails, and then draws the
 * model's view with the current captions and the battery label's colour. A left double-click on
 * the bare strip opens a colour picker, and an accepted colour is shown and stored for the strip's
 * device.
 */
#include "devices/CChannelPanelDlg.h"

#include "app/Language.h"
#include "devices/PanelScroll.h"
#include "devices/StripColourStore.h"
#include "devices/StripPainter.h"
#include "ui/CSelectColorDlg.h"

#include <QMouseEvent>
#include <QPainter>

// Filled by the device panel in strip order. Entries are null before it creates the strips and
// after it is destroyed, so every reader checks for null.
std::array<CChannelPanelDlg*, CHANNEL_STRIP_COUNT> g_channelStrips{};

namespace {
constexpr int kFlashPeriodMs = 500;
}

CChannelPanelDlg::CChannelPanelDlg(int index, QWidget* parent) : QWidget(parent), m_index(index), m_model(index) {
    setFixedSize(STRIP_WIDTH, STRIP_HEIGHT);
    // The strip covers itself: a refresh need not repaint the panel below.
    setAttribute(Qt::WA_OpaquePaintEvent);
    // When g_language has no captions, the strip falls back to language 1 so that it never starts
    // without them.
    if (!StripCaptions(g_language, m_captions)) StripCaptions(1, m_captions);
    m_flashTimer.setInterval(kFlashPeriodMs);
    // Each tick flips the battery label between red and white and repaints only that label's
    // rectangle: x 740, y 30, 60 wide and 20 high.
    QObject::connect(&m_flashTimer, &QTimer::timeout, this, [this] {
        m_flashRed = !m_flashRed;
        update(740, 30, 60, 20);
    });
    hide();
}

// Only m_deviceId is checked, not m_inUse, and the lowest strip index wins. A strip that was
// hidden by HideSlot holds -1, so it matches only an rxid of -1.
CChannelPanelDlg* FirstStripOf(int rxid) {
    for (CChannelPanelDlg* strip : g_channelStrips) {
        if (strip != nullptr && strip->m_deviceId == rxid) return strip;
    }
    return nullptr;
}

void CChannelPanelDlg::ShowSlot() {
    show();
    m_inUse = 1;
    const int own = m_deviceId;
    // m_inUse is already 1 here. The atomic device ID is read once into own, so the record and the
    // colour both belong to the same ID.
    m_model.Show(own, ReadStripRecord(own), ReadStripColour(own));
    // The bitmap is loaded on the first show; after a failed load, the next show tries again.
    if (!m_backgroundLoaded) m_backgroundLoaded = m_background.SetBackgroundBitmap(IDB_STRIP_BACKGROUND);
    Apply(true);
}

void CChannelPanelDlg::HideSlot() {
    hide();
    m_inUse = 0;
    m_deviceId = -1;
}

void CChannelPanelDlg::RefreshAll(int) {
    const int own = m_deviceId;
    // The rxid argument is ignored: a full refresh always uses the strip's own record.
    Apply(m_model.RefreshAll(own, ReadStripRecord(own)));
}

void CChannelPanelDlg::RefreshLevels(int rxid) {
    const int own = m_deviceId;
    const StripRecord ownRecord = ReadStripRecord(own);
    // When rxid is the strip's own ID, the record already read is reused instead of being read a
    // second time.
    Apply(m_model.RefreshLevels(ownRecord, rxid == own ? ownRecord : ReadStripRecord(rxid)));
}

// Unlike the other refreshes, this one reads rxid's record rather than the record of the strip's
// own ID.
void CChannelPanelDlg::RefreshIndicator(int rxid) { Apply(m_model.RefreshIndicator(ReadStripRecord(rxid))); }

void CChannelPanelDlg::UpdateNameLabel(int) { Apply(m_model.UpdateNameLabel(ReadStripRecord(m_deviceId))); }

void CChannelPanelDlg::UpdateIdLabel(int) { Apply(m_model.UpdateIdLabel(m_deviceId)); }

void CChannelPanelDlg::ResetMeters(int) { Apply(m_model.ResetMeters(ReadStripRecord(m_deviceId))); }

void CChannelPanelDlg::ClearStatus(int) {
    const int own = m_deviceId;
    Apply(m_model.ClearStatus(own, ReadStripRecord(own)));
}

void CChannelPanelDlg::SetIndicatorOff() { Apply(m_model.SetIndicatorOff()); }
void CChannelPanelDlg::SetMeter1(int cells) { Apply(m_model.SetMeter1(cells)); }
void CChannelPanelDlg::SetMeter2(int cells) { Apply(m_model.SetMeter2(cells)); }
void CChannelPanelDlg::SetMeter3(int cells) { Apply(m_model.SetMeter3(cells)); }
void CChannelPanelDlg::SetMeter4(int cells) { Apply(m_model.SetMeter4(cells)); }

void CChannelPanelDlg::SetCaptions(int language) {
    if (StripCaptions(language, m_captions)) update();
}

void CChannelPanelDlg::ApplyPickedColour(COLORREF colour) {
    Apply(m_model.SetColour(colour));
    // The colour is shown first and then saved under the strip's current device ID.
    SaveStripColour(m_deviceId, colour);
}

void CChannelPanelDlg::Apply(bool changed) {
    FollowFlashing();
    // The flash timer follows every model change, including changes that need no repaint.
    if (changed) update();
}

void CChannelPanelDlg::FollowFlashing() {
    // Nothing happens when the timer is already in the wanted state, so a running flash keeps its
    // phase instead of restarting.
    if (View().batteryFlashing == m_flashTimer.isActive()) return;
    if (View().batteryFlashing) {
        // A new flash always starts on red.
        m_flashRed = true;
        m_flashTimer.start();
    } else {
        m_flashTimer.stop();
    }
}

void CChannelPanelDlg::paintEvent(QPaintEvent*) {
    QPainter painter(this);
    if (!m_background.TileBackground(painter, rect())) painter.fillRect(rect(), palette().window());
    PaintStrip(painter, View(), m_captions, BatteryLabelRed());
}

void CChannelPanelDlg::mouseDoubleClickEvent(QMouseEvent* event) {
    // The picker opens from the strip's own surface with the left button; a
    // meter cell or an indicator keeps its double-click to itself.
    if (event->button() != Qt::LeftButton || IsStripButtonAt(event->position().toPoint())) {
        QWidget::mouseDoubleClickEvent(event);
        return;
    }
    const COLORREF current = View().colour;
    CSelectColorDlg picker(RedOf(current), GreenOf(current), BlueOf(current));
    // The picker opens on the current colour. Cancelling it leaves both the colour and the stored
    // value unchanged.
    if (picker.exec() == QDialog::Accepted) ApplyPickedColour(MakeColorRef(picker.Red(), picker.Green(), picker.Blue()));
    QWidget::mouseDoubleClickEvent(event);
}
