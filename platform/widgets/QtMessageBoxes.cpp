#include "platform/widgets/QtMessageBoxes.h"

#include "platform/MessageBoxes.h"
#include "platform/PostedMessageBox.h"
#include "platform/UiThread.h"
#include "platform/widgets/BoxPlacement.h"
#include "platform/widgets/RunMessageBox.h"

#include <QApplication>
#include <QEvent>
#include <QFontMetrics>
#include <QLayout>
#include <QMessageBox>
#include <QScreen>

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

// A word longer than this many characters gets places where a line may break.
constexpr int kLongestUnbrokenRun = 24;
constexpr QChar kZeroWidthSpace(0x200B);

// The text with invisible break opportunities after path separators and in
// long runs without a space, so that a long path wraps instead of running
// out of the box.
QString WithLineBreaks(const QString& text) {
    QString shown;
    int run = 0;
    for (const QChar c : text) {
        shown += c;
        if (c.isSpace() || c == u'-') {
            run = 0;
        } else if (c == u'/' || c == u'\\' || ++run >= kLongestUnbrokenRun) {
            shown += kZeroWidthSpace;
            run = 0;
        }
    }
    return shown;
}

// The box sizes itself to its text whenever it is shown or laid out: as wide
// as the longest line up to a limit the screen sets, wrapping longer texts,
// and as tall as the lines need. Nothing may narrow that, or the text is cut;
// after it, the box is widened where needed so that the window manager does
// not cut a caption longer than the text, and kept as large as it was placed
// (over a box it stacks on).
class TextFittedBox : public QMessageBox {
public:
    TextFittedBox(Icon icon, const QString& caption, const QString& text, StandardButtons buttons)
        : QMessageBox(icon, caption, WithLineBreaks(text), buttons) {
        setTextFormat(Qt::PlainText);
        PrepareMessageBox(*this);
    }

    void SetShownText(const std::string& text) { setText(WithLineBreaks(QString::fromStdString(text))); }

protected:
    void showEvent(QShowEvent* event) override {
        QMessageBox::showEvent(event);
        KeepLeastSize();
        PlaceMessageBox(*this);
        m_leastSize = size();
    }
    bool event(QEvent* event) override {
        const bool handled = QMessageBox::event(event);
        if (event->type() == QEvent::LayoutRequest) KeepLeastSize();
        return handled;
    }

private:
    void KeepLeastSize() {
        if (!isVisible()) return;
        QFont captionFont = font();
        captionFont.setBold(true);
        int wanted = QFontMetrics(captionFont).horizontalAdvance(windowTitle()) + kCaptionButtonsWidth;
        if (const QScreen* where = screen()) wanted = std::min(wanted, where->availableGeometry().width());
        wanted = std::max(wanted, m_leastSize.width());
        if (width() >= wanted && height() >= m_leastSize.height()) return;
        wanted = std::max(wanted, width());
        const int height = layout()->hasHeightForWidth() ? layout()->totalHeightForWidth(wanted)
                                                         : layout()->totalMinimumSize().height();
        setFixedSize(wanted, std::max({height, minimumSizeHint().height(), m_leastSize.height()}));
    }

    QSize m_leastSize{0, 0};
};

int RunBox(const std::string& text, const std::string& caption, UINT type) {
    TextFittedBox box(IconFor(type),
                      caption.empty() ? QApplication::applicationName() : QString::fromStdString(caption),
                      QString::fromStdString(text), ButtonsFor(type));
    // A cause that comes again while the box is up shows in its count.
    FollowRepeatsOfShownCause([&box](const std::string& repeated) { box.SetShownText(repeated); });
    return ResultFor(RunMessageBox(box));
}

}  // namespace

void InstallQtMessageBoxes() {
    FollowWindowsForMessageBoxes();
    SetMessageBoxHandler([](MessageBoxKind, const std::string& text, const std::string& caption, UINT type) {
        int result = IDCANCEL;
        SendToUiThread([&] { result = RunBox(text, caption, type); });
        return result;
    });
}

}  // namespace platform
