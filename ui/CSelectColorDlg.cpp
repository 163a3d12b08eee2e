/*
 * Runs the colour dialog around a ColorPickerModel, which holds hue, saturation, luminance, red,
 * green, blue, the Ref text and the mouse-drag state. Typing in an edit runs OnEditChanged:
 * ReadEdits copies every edit into the model, the model recalculates from the group that changed,
 * and WriteEdits puts the derived values back before a repaint. Mouse handlers pass coordinates to
 * the model and rewrite the edits only when it reports a change. Painting draws the hue/saturation
 * field image (built once), a luminance bar rebuilt from the current hue and saturation, markers,
 * both colour swatches and the custom colours.
 */
#include "ui/CSelectColorDlg.h"

#include "platform/widgets/Fonts.h"

#include "platform/PlatformConstants.h"
#include "ui/ControlIds.h"

#include <QLabel>
#include <QLineEdit>
#include <QMouseEvent>
#include <QPainter>
#include <QPushButton>

using namespace colorpicker;

namespace {

// Client size and dialog-unit scale of the dialog's layout.
constexpr int kClientWidth = 423;
// The dialog keeps this client size; setFixedSize in the constructor stops resizing.
constexpr int kClientHeight = 298;

// Converts dialog units to pixels: x and width are scaled by 1.4 and rounded, y and height are
// doubled. Dlu(200, 59, 24, 12) gives x 280, y 118, width 34 (33.6 + 0.5 truncated) and height 24.
QRect Dlu(int x, int y, int w, int h) {
    auto px = [](int v) { return static_cast<int>(v * 1.4 + 0.5); };
    return QRect(px(x), y * 2, px(w), h * 2);
}

QColor ToColor(COLORREF c) { return QColor(RedOf(c), GreenOf(c), BlueOf(c)); }

// (left, top)-(right, bottom) with right and bottom excluded.
QRect Span(int left, int top, int right, int bottom) { return QRect(left, top, right - left, bottom - top); }

// PixelRect keeps right and bottom exclusive, as Span expects.
QRect ToQRect(const PixelRect& r) { return Span(r.left, r.top, r.right, r.bottom); }

// Pixels are read row by row, so the vector must hold at least width times height entries.
QImage ToImage(const std::vector<COLORREF>& pixels, int width, int height) {
    QImage image(width, height, QImage::Format_RGB32);
    for (int y = 0; y < height; ++y)
        for (int x = 0; x < width; ++x) {
            const COLORREF c = pixels[static_cast<std::size_t>(y * width + x)];
            image.setPixel(x, y, qRgb(RedOf(c), GreenOf(c), BlueOf(c)));
        }
    return image;
}

// Each entry pairs an edit id with its allowed range: hue 0 to 239, saturation and luminance 0 to
// 240, red, green and blue 0 to 255.
struct ByteEdit {
    int id;
    int min;
    int max;
};
// The order in which the edits are read and written.
constexpr ByteEdit kByteEdits[] = {
    {CSelectColorDlg::kHueEditId, 0, 239}, {CSelectColorDlg::kSatEditId, 0, 240},
    {CSelectColorDlg::kLumEditId, 0, 240}, {CSelectColorDlg::kRedEditId, 0, 255},
    {CSelectColorDlg::kGreenEditId, 0, 255}, {CSelectColorDlg::kBlueEditId, 0, 255},
};

}  // namespace

CSelectColorDlg::CSelectColorDlg(std::uint8_t r, std::uint8_t g, std::uint8_t b, QWidget* parent)
    : QDialog(parent), m_model(r, g, b) {
    setWindowTitle(QStringLiteral("Select Colour"));
    setFixedSize(kClientWidth, kClientHeight);
    setMouseTracking(true);
    setFont(platform::FontByPointSize(QStringLiteral("Arial Narrow"), 10));
    // The field does not depend on the selection, so its image is built once here.
    m_field = ToImage(BuildColorField(), kFieldSize, kFieldSize);
    const QImage cursorImage(QStringLiteral(":/images/PICKER_DRAG_CURSOR.png"));
    // If the resource image is missing, Qt's drag-copy cursor is used instead; the custom cursor's
    // hotspot is (1, 1).
    m_dragCursor = cursorImage.isNull() ? QCursor(Qt::DragCopyCursor) : QCursor(QPixmap::fromImage(cursorImage), 1, 1);
    CreateControls();
    // Fills the edits from the model's starting values. setText does not emit textEdited, so this
    // starts no recalculation.
    WriteEdits();
}

void CSelectColorDlg::CreateControls() {
    auto addLabel = [this](const char* text, QRect where) {
        auto* label = new QLabel(QString::fromUtf8(text), this);
        label->move(where.topLeft());
        label->adjustSize();   // the font here is wider than the layout's
        return label;
    };
    auto addEdit = [this](int id, QRect where) {
        auto* edit = new QLineEdit(this);
        SetControlId(edit, id);
        edit->setGeometry(where);
        // Edits are registered by id here so EditById, ReadEdits and WriteEdits can find them.
        m_edits[id] = edit;
        // Only the operator's typing triggers a recalculation; writing the
        // members back does not re-enter.
        connect(edit, &QLineEdit::textEdited, this, [this, id] { OnEditChanged(id); });
        return edit;
    };

    addLabel("Current Color:", Dlu(177, 0, 47, 8));
    addLabel("New Color:", Dlu(235, 0, 36, 8));
    // setBuddy makes the label's & mnemonic move focus to its edit.
    addLabel("Hu&e:", Dlu(182, 60, 16, 8))->setBuddy(addEdit(kHueEditId, Dlu(200, 59, 24, 12)));
    addLabel("&Sat:", Dlu(182, 75, 16, 8))->setBuddy(addEdit(kSatEditId, Dlu(200, 73, 24, 12)));
    addLabel("&Lum:", Dlu(182, 89, 16, 8))->setBuddy(addEdit(kLumEditId, Dlu(200, 88, 24, 12)));
    addLabel("&Red:", Dlu(234, 60, 16, 8))->setBuddy(addEdit(kRedEditId, Dlu(252, 59, 24, 12)));
    addLabel("&Green:", Dlu(227, 75, 23, 8))->setBuddy(addEdit(kGreenEditId, Dlu(252, 73, 24, 12)));
    addLabel("&Blue:", Dlu(233, 89, 17, 8))->setBuddy(addEdit(kBlueEditId, Dlu(252, 88, 24, 12)));
    addLabel("Ref:", Dlu(178, 39, 15, 8))->setBuddy(addEdit(kRefEditId, Dlu(195, 38, 86, 12)));

    auto* add = new QPushButton(QStringLiteral("<< &Add Custom Colour"), this);
    SetControlId(add, kAddCustomId);
    add->setGeometry(Dlu(185, 112, 89, 12));
    // Only OK is the default button, so Enter in an edit does not press Add or Cancel.
    add->setAutoDefault(false);
    connect(add, &QPushButton::clicked, this, &CSelectColorDlg::OnAddCustomColor);

    auto* ok = new QPushButton(QStringLiteral("&OK"), this);
    SetControlId(ok, IDOK);
    ok->setGeometry(Dlu(179, 137, 50, 12));
    ok->setDefault(true);
    connect(ok, &QPushButton::clicked, this, &CSelectColorDlg::accept);

    auto* cancel = new QPushButton(QStringLiteral("&Cancel"), this);
    SetControlId(cancel, IDCANCEL);
    cancel->setGeometry(Dlu(242, 137, 50, 12));
    cancel->setAutoDefault(false);
    connect(cancel, &QPushButton::clicked, this, &CSelectColorDlg::reject);
}

QLineEdit* CSelectColorDlg::EditById(int id) const {
    const auto it = m_edits.find(id);
    // Returns null for an unknown id. ReadEdits and WriteEdits dereference the result, relying on
    // CreateControls having made every edit.
    return it == m_edits.end() ? nullptr : it->second;
}

void CSelectColorDlg::ReadEdits() {
    // The Ref text is stored as typed; the model interprets it in OnRefChanged.
    m_model.m_refText = EditById(kRefEditId)->text().toStdString();
    std::uint8_t* members[] = {&m_model.m_hue, &m_model.m_saturation, &m_model.m_luminance,
                               &m_model.m_red, &m_model.m_green, &m_model.m_blue};
    // The index pairs each kByteEdits entry with the member at the same position, so the two
    // orders must match.
    int index = 0;
    for (const ByteEdit& spec : kByteEdits) {
        QLineEdit* edit = EditById(spec.id);
        const ByteEditRead read = ReadByteInRange(edit->text().toStdString(), spec.min, spec.max);
        // When the text gives no value, the member keeps its old value and the text stays as
        // typed.
        if (read.hasValue) {
            *members[index] = static_cast<std::uint8_t>(read.value);
            const QString text = QString::fromStdString(read.text);
            // The edit is rewritten only when the normalised text differs, and the caret is
            // clamped to the new length so typing goes on where it was.
            if (text != edit->text()) {
                const int caret = std::min(edit->cursorPosition(), static_cast<int>(text.size()));
                edit->setText(text);
                edit->setCursorPosition(caret);
            }
        }
        ++index;
    }
}

void CSelectColorDlg::WriteEdits() {
    const int values[] = {m_model.m_hue, m_model.m_saturation, m_model.m_luminance,
                          m_model.m_red, m_model.m_green, m_model.m_blue};
    auto write = [](QLineEdit* edit, const QString& text) {
        if (edit->text() == text) return;
        // With a selection, the caret goes back to the start of the selection.
        const int caret = edit->hasSelectedText() ? edit->selectionStart() : edit->cursorPosition();
        edit->setText(text);
        edit->setCursorPosition(std::min(caret, static_cast<int>(text.size())));
    };
    int index = 0;
    for (const ByteEdit& spec : kByteEdits) {
        // Values are clamped to each edit's range before display, so a stored hue of 240 shows as
        // 239.
        write(EditById(spec.id), QString::number(std::clamp(values[index], spec.min, spec.max)));
        ++index;
    }
    write(EditById(kRefEditId), QString::fromStdString(m_model.m_refText));
}

void CSelectColorDlg::OnEditChanged(int id) {
    // All edits are read first so the model sees every typed value. Only then does it recalculate
    // from the group that changed.
    ReadEdits();
    switch (id) {
    case kRedEditId:
    case kGreenEditId:
    // A change in any of the three channels triggers the same RGB recalculation.
    case kBlueEditId: m_model.OnRgbChanged(); break;
    case kHueEditId: m_model.OnHueChanged(); break;
    case kSatEditId: m_model.OnSatChanged(); break;
    case kLumEditId: m_model.OnLumChanged(); break;
    case kRefEditId: m_model.OnRefChanged(); break;
    default: break;
    }
    WriteEdits();
    update();
}

void CSelectColorDlg::accept() {
    // Copies the typed texts into the model before closing, so Red(), Green() and Blue() reflect
    // what was in the edits.
    ReadEdits();
    QDialog::accept();
}

void CSelectColorDlg::OnAddCustomColor() {
    // The model adds the colour to g_customColors, which DrawCustomColors reads on the repaint.
    m_model.OnAddCustomColor();
    update();
}

void CSelectColorDlg::RefreshCursor() {
    // The model's drag state decides whether the drag cursor shows.
    if (m_model.ShowsDragCursor())
        setCursor(m_dragCursor);
    else
        unsetCursor();
}

void CSelectColorDlg::mousePressEvent(QMouseEvent* event) {
    const QPoint p = event->position().toPoint();
    if (event->button() == Qt::LeftButton) {
        // The edits are rewritten only when the press changed the model's values; the repaint runs
        // anyway to move the markers.
        if (m_model.LeftButtonDown(p.x(), p.y())) WriteEdits();
    } else if (event->button() == Qt::RightButton) {
        m_model.RightButtonDown();
    }
    RefreshCursor();
    update();
    event->accept();
}

void CSelectColorDlg::mouseMoveEvent(QMouseEvent* event) {
    const QPoint p = event->position().toPoint();
    // Hover moves with no value change skip the rewrite and repaint, but the cursor is still
    // refreshed.
    if (m_model.MouseMove(p.x(), p.y())) {
        WriteEdits();
        update();
    }
    RefreshCursor();
    event->accept();
}

void CSelectColorDlg::mouseReleaseEvent(QMouseEvent* event) {
    // Only a left release ends a model drag; other buttons are accepted without action.
    if (event->button() == Qt::LeftButton) {
        const QPoint p = event->position().toPoint();
        if (m_model.LeftButtonUp(p.x(), p.y())) WriteEdits();
        RefreshCursor();
        update();
    }
    event->accept();
}

void CSelectColorDlg::paintEvent(QPaintEvent*) {
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing, false);
    // Drawing order matters, since later parts paint over earlier ones on the button-coloured
    // background.
    painter.fillRect(rect(), palette().color(QPalette::Button));
    DrawBottomBand(painter);
    DrawColorField(painter);
    DrawLumBar(painter);
    DrawCross(painter);
    DrawLumMarker(painter);
    DrawCurrentColor(painter);
    DrawNewColor(painter);
    DrawCustomColors(painter);
}

// Draws a grey outline just inside r, then a one-pixel border outside it: lighter grey on top and
// left, white on bottom and right, for a sunken look.
void CSelectColorDlg::DrawSunkenFrame(QPainter& painter, const QRect& r) {
    painter.setBrush(Qt::NoBrush);
    painter.setPen(QColor(120, 120, 120));
    painter.drawRect(r.adjusted(0, 0, -1, -1));
    const QRect outer = r.adjusted(-1, -1, 1, 1);
    painter.setPen(QColor(160, 160, 160));
    painter.drawLine(outer.left(), outer.top(), outer.right(), outer.top());
    painter.drawLine(outer.left(), outer.top(), outer.left(), outer.bottom());
    painter.setPen(Qt::white);
    painter.drawLine(outer.left(), outer.bottom(), outer.right(), outer.bottom());
    painter.drawLine(outer.right(), outer.top(), outer.right(), outer.bottom());
}

void CSelectColorDlg::DrawBottomBand(QPainter& painter) {
    const int bottom = height() - 1;
    // Draws a gradient of 31 lines from white at the bottom (255) up to 195 at i 30, two steps
    // darker per line.
    for (int i = 0; i <= 30; ++i) {
        painter.setPen(QColor(255 - 2 * i, 255 - 2 * i, 255 - 2 * i));
        painter.drawLine(0, bottom - i, width() - 1, bottom - i);
    }
    painter.setPen(palette().color(QPalette::Dark));
    // A dark line with a light line just below it, 34 pixels above the bottom, forms an etched
    // separator over the band.
    painter.drawLine(3, bottom - 34, width() - 4, bottom - 34);
    painter.setPen(palette().color(QPalette::Light));
    painter.drawLine(3, bottom - 33, width() - 4, bottom - 33);
}

void CSelectColorDlg::DrawColorField(QPainter& painter) {
    painter.drawImage(ColorPickerModel::kFieldArea.left, ColorPickerModel::kFieldArea.top, m_field);
    DrawSunkenFrame(painter, Span(13, 12, 205, 204));
}

void CSelectColorDlg::DrawLumBar(QPainter& painter) {
    // A one-pixel-wide column is stretched to 20 pixels. It is rebuilt each paint because it
    // depends on the current hue and saturation.
    const QImage bar = ToImage(BuildLumBar(m_model.m_hue, m_model.m_saturation), 1, kFieldSize);
    painter.drawImage(QRect(218, 13, 20, kFieldSize), bar);
    DrawSunkenFrame(painter, Span(217, 12, 239, 204));
}

void CSelectColorDlg::DrawCross(QPainter& painter) {
    // The model gives cross coordinates relative to the field, so the field's origin is added
    // here.
    const int cx = ColorPickerModel::kFieldArea.left + m_model.CrossX();
    const int cy = ColorPickerModel::kFieldArea.top + m_model.CrossY();
    painter.setPen(Qt::black);
    // Each arm leaves out its last point, as the field's lines do.
    painter.drawLine(cx, cy - 10, cx, cy - 3);
    painter.drawLine(cx, cy + 3, cx, cy + 10);
    painter.drawLine(cx - 10, cy, cx - 3, cy);
    painter.drawLine(cx + 3, cy, cx + 10, cy);
}

void CSelectColorDlg::DrawLumMarker(QPainter& painter) {
    // Clears the marker column first so the marker from the previous paint is erased.
    painter.fillRect(Span(240, 5, 248, 209), palette().color(QPalette::Button));
    const int y0 = LumMarkerY(m_model.m_luminance);
    painter.setPen(Qt::black);
    // Column i is 2i+1 pixels tall around y0: one pixel at x 240 and eleven at x 245, forming a
    // triangle pointing at the bar.
    for (int i = 0; i <= 5; ++i) painter.drawLine(240 + i, y0 - i, 240 + i, y0 + i);
}

void CSelectColorDlg::DrawCurrentColor(QPainter& painter) {
    // The initial colour and the new colour sit side by side in equal 44-by-19 swatches.
    painter.fillRect(Span(272, 30, 316, 49), ToColor(m_model.InitialColor()));
    DrawSunkenFrame(painter, Span(271, 29, 317, 50));
}

void CSelectColorDlg::DrawNewColor(QPainter& painter) {
    painter.fillRect(Span(359, 30, 403, 49), ToColor(m_model.NewColor()));
    DrawSunkenFrame(painter, Span(358, 29, 404, 50));
}

void CSelectColorDlg::DrawCustomColors(QPainter& painter) {
    // Each custom colour fills its cell and gets a sunken frame; cell positions come from
    // CustomCellFill and CustomCellFrame.
    for (int i = 0; i < static_cast<int>(g_customColors.size()); ++i) {
        painter.fillRect(ToQRect(CustomCellFill(i)), ToColor(g_customColors[i]));
        DrawSunkenFrame(painter, ToQRect(CustomCellFrame(i)));
    }
}
