#include "platform/widgets/QtMessageBoxes.h"

#include "platform/MessageBoxes.h"
#include "platform/UiThread.h"

#include <QApplication>
#include <QFontMetrics>
#include <QLabel>
#include <QMessageBox>

#include <algorithm>

namespace platform {

namespace {

QMessageBox::StandardButtons ButtonsFor(UINT type) {
    switch (type & MB_TYPEMASK) {
        case MB_OKCANCEL: return QMessageBox::Ok | QMessageBox::Cancel;
        case MB_ABORTRETRYIGNORE: return QMessageBox::Abort | QMessageBox::Retry | QMessageBox::Ignore;
        case MB_YESNOCANCEL: return QMessageBox::Yes | QMessageBox::No | QMessageBox::Cancel;
        case MB_YESNO: return QMessageBox::Yes | QMessageBox::No;
        case MB_RETRYCANCEL: return QMessageBox::Retry | QMessageBox::Cancel;
        default: return QMessageBox::Ok;
    }
}

QMessageBox::Icon IconFor(UINT type) {
    switch (type & MB_ICONMASK) {
        case MB_ICONHAND: return QMessageBox::Critical;
        case MB_ICONQUESTION: return QMessageBox::Question;
        case MB_ICONEXCLAMATION: return QMessageBox::Warning;
        case MB_ICONASTERISK: return QMessageBox::Information;
        default: return QMessageBox::NoIcon;
    }
}

int ResultFor(int button) {
    switch (button) {
        case QMessageBox::Cancel: return IDCANCEL;
        case QMessageBox::Abort: return IDABORT;
        case QMessageBox::Retry: return IDRETRY;
        case QMessageBox::Ignore: return IDIGNORE;
        case QMessageBox::Yes: return IDYES;
        case QMessageBox::No: return IDNO;
        default: return IDOK;
    }
}

// Room the window manager takes beside the caption: its icon and buttons.
constexpr int kCaptionButtonsWidth = 140;

// A box as wide as its caption, so that the window manager does not cut the
// caption of a box with a short text. The box sizes itself to its layout
// when shown and ignores a minimum width of its own; its text label's
// minimum width widens the layout.
void FitCaption(QMessageBox& box) {
    QFont captionFont = box.font();
    captionFont.setBold(true);
    const int wanted = QFontMetrics(captionFont).horizontalAdvance(box.windowTitle()) + kCaptionButtonsWidth;
    if (auto* label = box.findChild<QLabel*>(QStringLiteral("qt_msgbox_label"))) {
        label->setMinimumWidth(std::max(label->minimumWidth(), wanted));
    }
}

int RunBox(const std::string& text, const std::string& caption, UINT type) {
    QMessageBox box(IconFor(type), caption.empty() ? QApplication::applicationName() : QString::fromStdString(caption),
                    QString::fromStdString(text), ButtonsFor(type));
    FitCaption(box);
    return ResultFor(box.exec());
}

}  // namespace

void InstallQtMessageBoxes() {
    SetMessageBoxHandler([](MessageBoxKind, const std::string& text, const std::string& caption, UINT type) {
        int result = IDCANCEL;
        SendToUiThread([&] { result = RunBox(text, caption, type); });
        return result;
    });
}

}  // namespace platform
