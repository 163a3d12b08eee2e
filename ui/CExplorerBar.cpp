/*
 * Builds a skinned menu bar. CExplorerBar lays out menu buttons and one separator in a row whose
 * height comes from the skin's background image. Each CExplorerToolbarMenuButton opens a QMenu
 * built from a menu resource, and every command action calls the bar's shared command handler with
 * the entry id. Faces, the separator and the background are drawn from skin images fetched through
 * CVisualManager. When there is no skin, fixed sizes and the palette are used instead.
 */
#include "ui/CExplorerBar.h"

#include "ui/CVisualManager.h"
#include "ui/MenuResources.h"

#include <QApplication>
#include <QHBoxLayout>
#include <QMenu>
#include <QPainter>
#include <QtDebug>

namespace {

constexpr int kMenuButtonWidth = 100;
constexpr int kSeparatorWidth = 17;
constexpr int kDefaultRowHeight = 28;  // without the skin's background image

// Without a skin, returns a static empty image. Callers can then query frame sizes and draw
// without null checks, and the returned reference stays valid.
const platform::FrameImage& SkinImage(const char* name) {
    static const platform::FrameImage empty;
    const CVisualManager* skin = CVisualManager::GetInstance();
    return skin ? skin->Image(name) : empty;
}

// Falls back to 33 pixels when the image has no height.
int ButtonImageHeight() {
    const int height = SkinImage("IDB_BTN_EXPLORER").FrameSize().height();
    return height > 0 ? height : 33;
}

// Recurses into popups. Each command captures the handler by pointer, so it calls whatever the
// handler holds when triggered, and does nothing while the handler is empty.
void FillMenu(QMenu& menu, const std::vector<menus::MenuEntry>& entries, const CommandHandler* handler) {
    for (const menus::MenuEntry& entry : entries) {
        switch (entry.kind) {
        case menus::MenuEntry::Kind::Separator:
            menu.addSeparator();
            break;
        case menus::MenuEntry::Kind::Popup:
            FillMenu(*menu.addMenu(entry.text), entry.items, handler);
            break;
        case menus::MenuEntry::Kind::Command: {
            QAction* action = menu.addAction(entry.text);
            action->setData(entry.id);
            // Only entries that are checked at load time become checkable.
            action->setCheckable(entry.checked);
            action->setChecked(entry.checked);
            action->setEnabled(!entry.grayed);
            const int id = entry.id;
            QObject::connect(action, &QAction::triggered, &menu, [handler, id] {
                if (*handler) (*handler)(id);
            });
            break;
        }
        }
    }
}

}  // namespace

// --- menu button -----------------------------------------------------------

CExplorerToolbarMenuButton::CExplorerToolbarMenuButton(const QString& caption, QWidget* parent)
    : QToolButton(parent) {
    setText(caption);
    setPopupMode(QToolButton::InstantPopup);
    setAutoRaise(true);
    setAttribute(Qt::WA_Hover);
}

// Returns frame 1 when pressed or dropped, frame 0 when highlighted, and -1 for no face. Disabled
// takes precedence, so a disabled button shows no face even when pressed.
int CExplorerToolbarMenuButton::FaceFrame(bool disabled, bool pressedOrDropped, bool highlighted) {
    if (disabled) return -1;
    if (pressedOrDropped) return 1;
    if (highlighted) return 0;
    return -1;
}

int CExplorerToolbarMenuButton::CurrentFaceFrame() const {
    // A visible menu counts as pressed, so the face stays down while the menu is open.
    const bool dropped = menu() && menu()->isVisible();
    // Under a modal dialog the bar takes no input, so it shows no highlight.
    const bool highlighted = m_hovered && !QApplication::activeModalWidget();
    return FaceFrame(!isEnabled(), isDown() || dropped, highlighted);
}

void CExplorerToolbarMenuButton::AttachMenu(QMenu* menu) {
    setMenu(menu);
    // Hiding the menu clears the hover, so the face does not stay lit after the menu closes.
    connect(menu, &QMenu::aboutToHide, this, [this] { SetHovered(false); });
}

void CExplorerToolbarMenuButton::SetHovered(bool hovered) {
    if (hovered == m_hovered) return;
    m_hovered = hovered;
    update();
}

bool CExplorerToolbarMenuButton::event(QEvent* event) {
    switch (event->type()) {
    case QEvent::HoverEnter:
    case QEvent::HoverMove:
        // A window under a modal dialog takes no input; a late hover must not
        // light the button up behind it.
        if (!QApplication::activeModalWidget()) SetHovered(true);
        break;
    case QEvent::HoverLeave: SetHovered(false); break;
    default: break;
    }
    return QToolButton::event(event);
}

QSize CExplorerToolbarMenuButton::sizeHint() const {
    const auto* bar = qobject_cast<const CExplorerBar*>(parentWidget());
    // The height follows the bar's row height when the parent is a CExplorerBar, and the button
    // image's height otherwise.
    return {kMenuButtonWidth, bar ? bar->GetRowHeight() : ButtonImageHeight()};
}

void CExplorerToolbarMenuButton::paintEvent(QPaintEvent*) {
    QPainter painter(this);
    QRect drawRect = rect();
    // The face is drawn in a band of the image's height along the bottom of the button: a 33-pixel
    // image in a 40-pixel button covers y 7..39.
    drawRect.setTop(drawRect.bottom() + 1 - ButtonImageHeight());
    const int face = CurrentFaceFrame();
    if (face >= 0) SkinImage("IDB_BTN_EXPLORER").DrawStretched(painter, drawRect, face);

    QRect textRect = drawRect;
    // The text is centred in the upper three quarters of the face, leaving the bottom quarter for
    // the arrow drawn there.
    textRect.setHeight(drawRect.height() * 3 / 4);
    painter.setPen(Qt::white);
    painter.drawText(textRect, Qt::AlignCenter | Qt::TextSingleLine | Qt::TextShowMnemonic, text());

    if (HasArrow()) SkinImage("IDB_ICON_ARROW_DOWN").DrawFrame(painter, drawRect, 0, Qt::AlignHCenter | Qt::AlignBottom);
}

// --- separator -------------------------------------------------------------

CExplorerToolbarButton::CExplorerToolbarButton(QWidget* parent) : QWidget(parent) {
    setFixedWidth(kSeparatorWidth);
}

QSize CExplorerToolbarButton::sizeHint() const {
    const auto* bar = qobject_cast<const CExplorerBar*>(parentWidget());
    return {kSeparatorWidth, bar ? bar->GetRowHeight() : ButtonImageHeight()};
}

void CExplorerToolbarButton::paintEvent(QPaintEvent*) {
    QPainter painter(this);
    const platform::FrameImage& separator = SkinImage("IDB_BTN_EXPLORER_SEP");
    QRect target = rect();
    // The separator is bottom-aligned like the button faces.
    target.setTop(target.bottom() + 1 - separator.FrameSize().height());
    separator.DrawFrame(painter, target, 0, Qt::AlignHCenter | Qt::AlignBottom);
}

// --- bar -------------------------------------------------------------------

CExplorerBar::CExplorerBar(QWidget* parent) : QWidget(parent), m_layout(new QHBoxLayout(this)) {
    // A 4-pixel left margin and no spacing. The trailing stretch packs buttons to the left, which
    // is why insertions go at count() - 1, just before it.
    m_layout->setContentsMargins(4, 0, 0, 0);
    m_layout->setSpacing(0);
    m_layout->addStretch(1);
    // paintEvent fills every pixel, so Qt need not erase the background first.
    setAttribute(Qt::WA_OpaquePaintEvent);
    // The height is fixed from the skin once, when the bar is made; a later skin change does not
    // refit it.
    setFixedHeight(GetRowHeight());
}

int CExplorerBar::GetRowHeight() const {
    const int height = SkinImage("IDB_BACK_EXPLORER").FrameSize().height();
    return height > 0 ? height : kDefaultRowHeight;
}

QSize CExplorerBar::sizeHint() const {
    return {m_layout->sizeHint().width(), GetRowHeight()};
}

QSize CExplorerBar::minimumSizeHint() const {
    // The width may shrink to 0, but the height never drops below the row height.
    return {0, GetRowHeight()};
}

void CExplorerBar::AddMenuButton(const QString& caption, int menuId) {
    const auto entries = menus::LoadMenuResource(menuId);
    // A missing menu resource logs a warning and adds no button; the other buttons are still made.
    if (!entries) {
        qWarning("explorer toolbar: no menu %d", menuId);
        return;
    }
    auto* button = new CExplorerToolbarMenuButton(caption, this);
    // The menu is parented to its button, so it is deleted with the button.
    auto* menu = new QMenu(button);
    FillMenu(*menu, *entries, &m_commandHandler);
    button->AttachMenu(menu);
    button->setFixedSize(button->sizeHint());
    m_layout->insertWidget(m_layout->count() - 1, button);
}

void CExplorerBar::CreateMenuButtons(int language) {
    // Language 1 gets English captions and language 2 Chinese ones. Any other value adds only the
    // separator.
    if (language == 1) {
        AddMenuButton("&System", menus::kMenuSystemEnglish);
        AddMenuButton("&Tools", menus::kMenuToolsEnglish);
    } else if (language == 2) {
        AddMenuButton("系统", menus::kMenuSystemChinese);
        AddMenuButton("工具", menus::kMenuToolsChinese);
    }
    // The separator sits between the System/Tools buttons and Help.
    auto* separator = new CExplorerToolbarButton(this);
    separator->setFixedHeight(GetRowHeight());
    m_layout->insertWidget(m_layout->count() - 1, separator);
    if (language == 1) {
        AddMenuButton("&Help", menus::kMenuHelp);
    } else if (language == 2) {
        AddMenuButton("帮助", menus::kMenuHelp);
    }
}

void CExplorerBar::ReloadNavigationImages() {
    // The bar has no navigation buttons of its own; what matters is that the
    // stored shifts reach every skin image once the bar exists.
    if (CVisualManager* skin = CVisualManager::GetInstance()) skin->ColorizeImages();
}

QList<QWidget*> CExplorerBar::Buttons() const {
    QList<QWidget*> buttons;
    // Only layout items that hold widgets are listed, which skips the stretch; the order runs left
    // to right.
    for (int i = 0; i < m_layout->count(); ++i) {
        if (QWidget* widget = m_layout->itemAt(i)->widget()) buttons.append(widget);
    }
    return buttons;
}

void CExplorerBar::paintEvent(QPaintEvent*) {
    QPainter painter(this);
    const CVisualManager* skin = CVisualManager::GetInstance();
    // The skinned fill needs a skin instance, an available skin and a non-null background image.
    // Otherwise the palette's window brush fills the bar.
    if (skin && skin->IsSkinAvailable() && !skin->Image("IDB_BACK_EXPLORER").IsNull()) {
        skin->FillExplorerBarBackground(painter, rect());
    } else {
        painter.fillRect(rect(), palette().window());
    }
}
