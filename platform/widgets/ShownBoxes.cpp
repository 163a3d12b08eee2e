#include "platform/widgets/ShownBoxes.h"

#include "platform/Clock.h"
#include "platform/widgets/BoxPlacement.h"
#include "platform/widgets/BoxWindowSystem.h"

#include <QApplication>
#include <QEvent>
#include <QKeyEvent>
#include <QPointer>
#include <QWidget>

#include <algorithm>
#include <cstdint>
#include <optional>
#include <vector>

namespace platform {

namespace {

// How long after a box closed as the active window the keyboard counts as
// still with the program: the window system hands it back to a window of
// the program within a few hundred milliseconds.
constexpr std::int64_t kKeyboardHandOnMs = 1000;

// Input a window under a box must not act on.
bool IsInput(QEvent::Type type) {
    switch (type) {
        case QEvent::MouseButtonPress:
        case QEvent::MouseButtonRelease:
        case QEvent::MouseButtonDblClick:
        case QEvent::MouseMove:
        case QEvent::Wheel:
        case QEvent::KeyPress:
        case QEvent::KeyRelease:
        case QEvent::ShortcutOverride:
        case QEvent::Shortcut:
        case QEvent::ContextMenu:
        case QEvent::TabletPress:
        case QEvent::TabletRelease:
        case QEvent::TabletMove:
        case QEvent::TouchBegin:
        case QEvent::TouchUpdate:
        case QEvent::TouchEnd:
        case QEvent::DragEnter:
        case QEvent::DragMove:
        case QEvent::Drop:
        case QEvent::NativeGesture:
        case QEvent::InputMethod: return true;
        default: return false;
    }
}

// Input with which the operator turns to a window.
bool IsPress(QEvent::Type type) {
    return type == QEvent::MouseButtonPress || type == QEvent::MouseButtonDblClick ||
           type == QEvent::TabletPress || type == QEvent::TouchBegin;
}

class ShownBoxesFilter : public QObject {
public:
    using QObject::QObject;

    QWidget* Newest() const {
        for (auto box = m_boxes.rbegin(); box != m_boxes.rend(); ++box) {
            if (!box->isNull()) return *box;
        }
        return nullptr;
    }

    bool TakeKeyboardHandedOn() {
        const std::optional<std::int64_t> closedAt = m_closedWithKeyboardAtMs;
        m_closedWithKeyboardAtMs.reset();
        return closedAt.has_value() && CurrentClock().MonotonicMs() - *closedAt <= kKeyboardHandOnMs;
    }

    void NoteAttention(QWidget& box) {
        m_askedForAttention.emplace_back(&box);
        m_alerted = true;
    }

protected:
    bool eventFilter(QObject* watched, QEvent* event) override {
        if (!watched->isWidgetType()) return false;
        auto* widget = static_cast<QWidget*>(watched);
        const QEvent::Type type = event->type();
        if (widget->isWindow() && IsMessageBoxWindow(*widget)) {
            if (type == QEvent::Show) Shown(*widget);
            else if (type == QEvent::Hide) Closed(*widget);
            // Qt takes the keyboard from a box as it hides it, before the
            // box hears of its hiding, or as the window system tells later.
            else if (type == QEvent::WindowDeactivate && widget->isHidden()) HandOnKeyboard();
        } else if (type == QEvent::WindowActivate && widget->isWindow()) {
            // The window system has named where the keyboard is.
            m_closedWithKeyboardAtMs.reset();
        }
        QWidget* newest = Newest();
        if (newest == nullptr || widget->window() == newest) return false;
        if (type == QEvent::WindowActivate && widget->isWindow()) {
            // The operator turned to a window under the box: the box is
            // what it is to answer first.
            TurnToBox(*newest);
            return false;
        }
        if (!IsInput(type)) return false;
        if (IsPress(type)) TurnToBox(*newest);
        // Accepted, so that no shortcut is looked for behind it.
        if (type == QEvent::ShortcutOverride) event->accept();
        return true;
    }

private:
    void Shown(QWidget& box) {
        std::erase_if(m_boxes, [&box](const QPointer<QWidget>& kept) { return kept.isNull() || kept == &box; });
        m_boxes.emplace_back(&box);
        // An open list or menu would go on taking the wheel and the keys.
        for (int open = 0; open < 8; ++open) {
            QWidget* popup = QApplication::activePopupWidget();
            if (popup == nullptr || popup == &box) break;
            popup->close();
        }
    }

    void Closed(QWidget& box) {
        // Minimised, it is still up, and still owed.
        if (box.isVisible()) return;
        if (QApplication::activeWindow() == &box) HandOnKeyboard();
        const auto wasShown = std::find(m_boxes.begin(), m_boxes.end(), &box);
        if (wasShown == m_boxes.end()) return;
        m_boxes.erase(wasShown);
        std::erase_if(m_askedForAttention,
                      [&box](const QPointer<QWidget>& kept) { return kept.isNull() || kept == &box; });
        if (!m_askedForAttention.empty()) return;
        if (!m_alerted) return;
        m_alerted = false;
        // Nothing owed any more: no window of the program goes on asking for
        // the operator, also none the window manager marked for the box.
        for (QWidget* window : QApplication::topLevelWidgets()) {
            if (window->isVisible() && !IsMessageBoxWindow(*window)) CurrentBoxWindowSystem().ClearAlert(*window);
        }
    }

    void HandOnKeyboard() { m_closedWithKeyboardAtMs = CurrentClock().MonotonicMs(); }

    static void TurnToBox(QWidget& box) { CurrentBoxWindowSystem().RaiseAndActivate(box); }

    std::vector<QPointer<QWidget>> m_boxes;  // oldest first
    std::optional<std::int64_t> m_closedWithKeyboardAtMs;
    std::vector<QPointer<QWidget>> m_askedForAttention;
    bool m_alerted = false;
};

ShownBoxesFilter* Filter() {
    static QPointer<ShownBoxesFilter> filter;
    if (filter.isNull() && qApp != nullptr) {
        filter = new ShownBoxesFilter(qApp);
        qApp->installEventFilter(filter);
    }
    return filter;
}

}  // namespace

void FollowShownBoxes() { Filter(); }

QWidget* NewestShownBox() {
    ShownBoxesFilter* filter = Filter();
    return filter != nullptr ? filter->Newest() : nullptr;
}

bool TakeKeyboardHandedOnByPreviousBox() {
    ShownBoxesFilter* filter = Filter();
    return filter != nullptr && filter->TakeKeyboardHandedOn();
}

void NoteBoxAskedForAttention(QWidget& box) {
    if (ShownBoxesFilter* filter = Filter()) filter->NoteAttention(box);
}

}  // namespace platform
