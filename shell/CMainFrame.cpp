#include "shell/CMainFrame.h"

#include "link/LinkFlags.h"
#include "platform/OwedMessageBox.h"
#include "ui/CVisualManager.h"
#include "ui/WindowPlacement.h"

#include <QApplication>
#include <QCloseEvent>
#include <QDockWidget>
#include <QMouseEvent>
#include <QPainter>
#include <QProxyStyle>
#include <QRegion>
#include <QScreen>
#include <QStyleOption>
#include <QWindow>
#include <QtDebug>

namespace {

const char kFrameTitle[] = "Sorel 4.0";

// Splitters between the view and the docked bars in the skin's colours.
class SkinSplitterStyle : public QProxyStyle {
public:
    void drawPrimitive(PrimitiveElement element, const QStyleOption* option, QPainter* painter,
                       const QWidget* widget) const override {
        const CVisualManager* skin = CVisualManager::GetInstance();
        if (element == PE_IndicatorDockWidgetResizeHandle && skin && skin->IsSkinAvailable()) {
            // The handle above a bar docked at the bottom is a horizontal line.
            const bool horizontal = option->state & State_Horizontal;
            skin->OnDrawSlider(*painter, option->rect, horizontal);
            return;
        }
        QProxyStyle::drawPrimitive(element, option, painter, widget);
    }
};

QStyle* SplitterStyle() {
    static QStyle* style = [] {
        auto* created = new SkinSplitterStyle;
        created->setParent(qApp);  // lives as long as the application
        return created;
    }();
    return style;
}

// The docking bar's caption: black, white title, the skin's close button.
class DockCaption : public QWidget {
public:
    explicit DockCaption(QDockWidget* dock) : QWidget(dock), m_dock(dock) {
        setMouseTracking(true);
        setFixedHeight(18);
    }
    QSize sizeHint() const override { return {80, 18}; }
    QSize minimumSizeHint() const override { return {30, 18}; }

protected:
    void paintEvent(QPaintEvent*) override {
        QPainter painter(this);
        const CVisualManager* skin = CVisualManager::GetInstance();
        QColor text = Qt::white;
        if (skin) {
            text = skin->OnDrawControlBarCaption(painter, rect());
            skin->OnDrawCaptionButton(painter, CloseRect(), m_hot, m_pushed, false);
        } else {
            painter.fillRect(rect(), palette().window());
            text = palette().windowText().color();
        }
        painter.setPen(text);
        painter.drawText(rect().adjusted(4, 0, -CloseRect().width() - 4, 0), Qt::AlignLeft | Qt::AlignVCenter,
                         m_dock->windowTitle());
    }
    void mouseMoveEvent(QMouseEvent* event) override {
        SetHot(CloseRect().contains(event->position().toPoint()));
    }
    void leaveEvent(QEvent*) override { SetHot(false); }
    void mousePressEvent(QMouseEvent* event) override {
        m_pushed = CloseRect().contains(event->position().toPoint());
        update();
    }
    void mouseReleaseEvent(QMouseEvent* event) override {
        const bool clicked = m_pushed && CloseRect().contains(event->position().toPoint());
        m_pushed = false;
        update();
        if (clicked) m_dock->hide();
    }

private:
    QRect CloseRect() const { return QRect(width() - 16, (height() - 11) / 2, 11, 11); }
    void SetHot(bool hot) {
        if (hot == m_hot) return;
        m_hot = hot;
        update();
    }

    QDockWidget* m_dock;
    bool m_hot = false;
    bool m_pushed = false;
};

QRegion RoundedRegion(QSize size) {
    const std::vector<int> insets = skin::RoundedCornerInsets();
    const int rows = int(insets.size());
    QRegion region(0, rows, size.width(), std::max(0, size.height() - 2 * rows));
    for (int row = 0; row < rows; ++row) {
        const int inset = insets[row];
        region += QRegion(inset, row, size.width() - 2 * inset, 1);
        region += QRegion(inset, size.height() - 1 - row, size.width() - 2 * inset, 1);
    }
    return region;
}

}  // namespace

CMainFrame::CMainFrame(int language, QWidget* parent)
    : QMainWindow(parent, Qt::Window | Qt::FramelessWindowHint) {
    setWindowTitle(kFrameTitle);
    setMinimumSize(300, 200);
    setMouseTracking(true);
    setAttribute(Qt::WA_Hover);
    setStyle(SplitterStyle());

    // No menu bar: the explorer toolbar's menu buttons take its place.
    CVisualManager::SetDefaultManager();
    setDockNestingEnabled(true);

    m_explorerBar = new CExplorerBar(this);
    m_explorerBar->CreateMenuButtons(language);
    m_explorerBar->ReloadNavigationImages();
    setMenuWidget(m_explorerBar);

    m_displayDock = new QDockWidget("Display", this);
    m_displayDock->setObjectName("Display");
    m_displayDock->setAllowedAreas(Qt::AllDockWidgetAreas);
    m_displayDock->setTitleBarWidget(new DockCaption(m_displayDock));
    addDockWidget(Qt::BottomDockWidgetArea, m_displayDock);
    m_displayDock->hide();

    ApplyFrameState();
    SetTimer(kFlagTimer, kFlagTimerPeriodMs);
}

CMainFrame::~CMainFrame() = default;

void CMainFrame::SetView(QWidget* view) {
    setCentralWidget(view);
}

void CMainFrame::SetDisplayBar(QWidget* displayBar) {
    m_displayDock->setWidget(displayBar);
}

void CMainFrame::SetCommandHandler(CommandHandler handler) {
    m_explorerBar->SetCommandHandler(std::move(handler));
}

skin::FrameLayout CMainFrame::CurrentLayout() const {
    return skin::ComputeFrameLayout(size(), isMaximized());
}

void CMainFrame::PlaceFromProfile() {
    const QScreen* target = screen() ? screen() : QGuiApplication::primaryScreen();
    const QRect workArea = target ? target->availableGeometry() : QRect();
    // Shown maximised at once, the window would otherwise restore to its
    // minimum size: the window system keeps this as its normal geometry.
    setGeometry(placement::InitialNormalGeometry(placement::LoadNormalGeometry(), workArea, minimumSize()));
    m_keepsPlacement = true;
}

QRect CMainFrame::NormalGeometryToKeep() const {
    return m_fittedToScreen ? m_restoreGeometry : normalGeometry();
}

// --- flags and closing -------------------------------------------------------

void CMainFrame::OnTimer(UINT id) {
    if (id == kMaximizeCheckTimer) {
        KillTimer(kMaximizeCheckTimer);
        FitToScreenIfNotMaximized();
        return;
    }
    if (id == kCloseTimer) {
        KillTimer(kCloseTimer);
        CloseAuthorised();
        return;
    }
    // A close that waited for the boxes closes once the last is answered.
    // Nothing the operator pressed meanwhile has run (g_quitting): the link
    // is still down.
    if (m_closeWaitsForBoxes && !platform::AnyMessageBoxOwed()) CloseAuthorised();
    const MainFrameFlagHandler::TickActions actions = m_flags.OnTick();
    // The pause before closing runs on a timer of its own, so the UI thread
    // keeps serving while it passes.
    if (actions.startClose) SetTimer(kCloseTimer, kClosePauseMs);
    if (actions.showBar) m_displayDock->show();
    if (actions.hideBar) m_displayDock->hide();
}

void CMainFrame::CloseAuthorised() {
    m_closeAuthorised = true;
    close();
    m_closeAuthorised = false;
}

void CMainFrame::CloseWithoutWaitingForBoxes() {
    m_waitsForBoxes = false;
    // Only the boxes held the close: the link's end has run.
    if (m_closeWaitsForBoxes) {
        CloseAuthorised();
        return;
    }
    // The link still ends, or the pause after it runs: the close comes on
    // the flag timer as it would.
    if (g_closePending || IsTimerRunning(kCloseTimer)) return;
    close();
}

bool CMainFrame::StopReceiveThread() {
    if (!m_receiveThreadStop) return true;
    return m_receiveThreadStop(kReceiveThreadJoinLimit);
}

void CMainFrame::closeEvent(QCloseEvent* event) {
    if (!m_closeAuthorised && m_flags.OnCloseRequest() == MainFrameFlagHandler::CloseDecision::Deferred) {
        event->ignore();
        return;
    }
    // Closing this window ends the program, and a box still up or on its way
    // (the link's end posts its boxes as it ends) with it, unanswered. The
    // window stays until the last is answered; the flag timer tries again.
    m_closeWaitsForBoxes = m_waitsForBoxes && platform::AnyMessageBoxOwed();
    if (m_closeWaitsForBoxes) {
        event->ignore();
        return;
    }
    // The panel and the shared tables go with the window: the receive thread
    // must be gone first. If it cannot be stopped the window stays open.
    if (!StopReceiveThread()) {
        qWarning("main frame: the receive thread did not end; the window stays open");
        g_quitting = false;
        m_waitsForBoxes = true;
        event->ignore();
        return;
    }
    if (m_keepsPlacement && !placement::SaveNormalGeometry(NormalGeometryToKeep()))
        qWarning("main frame: the window's normal geometry could not be kept in the profile");
    event->accept();
    // A box still up, or still posted, would keep the program: it ends here
    // and the boxes' own loops with it.
    if (!m_waitsForBoxes && platform::AnyMessageBoxOwed()) QCoreApplication::exit(0);
}

// --- frame -----------------------------------------------------------------

void CMainFrame::ApplyFrameState() {
    const skin::FrameLayout layout = CurrentLayout();
    setContentsMargins(layout.clientMargins);
    if (layout.maximized || isFullScreen()) {
        if (!mask().isEmpty()) clearMask();
    } else if (const QRegion rounded = RoundedRegion(size()); rounded != mask()) {
        setMask(rounded);
    }
    update();
}

// A frameless window is maximised by the window manager; without one (a bare
// X server) the request changes nothing, so the frame then sizes itself to
// the screen's work area and restores its own normal geometry afterwards.
void CMainFrame::OnWindowStateChange(Qt::WindowStates oldState) {
    if (m_fitting) return;
    const bool wasMaximized = oldState & Qt::WindowMaximized;
    if (isMaximized() && !wasMaximized) {
        m_restoreGeometry = normalGeometry();
        SetTimer(kMaximizeCheckTimer, kMaximizeCheckMs);
    } else if (!isMaximized() && wasMaximized) {
        KillTimer(kMaximizeCheckTimer);
        if (m_fittedToScreen && !isMinimized() && !isFullScreen()) setGeometry(m_restoreGeometry);
        m_fittedToScreen = false;
    }
}

void CMainFrame::FitToScreenIfNotMaximized() {
    if (!isMaximized() || isMinimized() || !screen()) return;
    // The window system sized the window: its maximise stands.
    if (geometry() != m_restoreGeometry) return;
    const QRect workArea = screen()->availableGeometry();
    if (workArea.isEmpty() || workArea == geometry()) return;
    // Setting the geometry drops the maximised state; it is taken up again.
    m_fitting = true;
    setGeometry(workArea);
    if (!isMaximized()) setWindowState(windowState() | Qt::WindowMaximized);
    m_fitting = false;
    m_fittedToScreen = true;
    ApplyFrameState();
}

void CMainFrame::changeEvent(QEvent* event) {
    QMainWindow::changeEvent(event);
    switch (event->type()) {
    case QEvent::WindowStateChange:
        OnWindowStateChange(static_cast<QWindowStateChangeEvent*>(event)->oldState());
        ApplyFrameState();
        break;
    case QEvent::WindowTitleChange:
    case QEvent::ActivationChange: update(); break;
    default: break;
    }
}

void CMainFrame::resizeEvent(QResizeEvent* event) {
    QMainWindow::resizeEvent(event);
    ApplyFrameState();
}

void CMainFrame::paintEvent(QPaintEvent* event) {
    QMainWindow::paintEvent(event);
    const CVisualManager* skin = CVisualManager::GetInstance();
    if (!skin) return;
    QPainter painter(this);
    skin->DrawFrame(painter, CurrentLayout(), windowTitle(), kFrameTitle, isActiveWindow(), m_hotButton,
                    m_pressedButton);
}

void CMainFrame::RunCaptionButton(int index) {
    switch (index) {
    case 0: close(); break;
    case 1: isMaximized() ? showNormal() : showMaximized(); break;
    case 2: showMinimized(); break;
    default: break;
    }
}

void CMainFrame::UpdateHover(const QPoint& position) {
    const skin::FrameHit hit = skin::HitTestFrame(CurrentLayout(), position);
    const int hot = hit.kind == skin::FrameHit::Kind::Button ? hit.button : -1;
    if (hot != m_hotButton) {
        m_hotButton = hot;
        update(CurrentLayout().captionBand);
    }
    if (hit.kind != skin::FrameHit::Kind::Edge) {
        unsetCursor();
    } else if (hit.edges == (Qt::LeftEdge | Qt::TopEdge) || hit.edges == (Qt::RightEdge | Qt::BottomEdge)) {
        setCursor(Qt::SizeFDiagCursor);
    } else if (hit.edges == (Qt::RightEdge | Qt::TopEdge) || hit.edges == (Qt::LeftEdge | Qt::BottomEdge)) {
        setCursor(Qt::SizeBDiagCursor);
    } else if (hit.edges & (Qt::LeftEdge | Qt::RightEdge)) {
        setCursor(Qt::SizeHorCursor);
    } else {
        setCursor(Qt::SizeVerCursor);
    }
}

void CMainFrame::mousePressEvent(QMouseEvent* event) {
    if (event->button() != Qt::LeftButton) return QMainWindow::mousePressEvent(event);
    const skin::FrameHit hit = skin::HitTestFrame(CurrentLayout(), event->position().toPoint());
    switch (hit.kind) {
    case skin::FrameHit::Kind::Button:
        m_pressedButton = hit.button;
        m_hotButton = hit.button;
        update(CurrentLayout().captionBand);
        return;
    case skin::FrameHit::Kind::Caption:
        m_captionGesture.Press(event->globalPosition().toPoint());
        return;
    case skin::FrameHit::Kind::Edge:
        if (windowHandle()) windowHandle()->startSystemResize(hit.edges);
        return;
    case skin::FrameHit::Kind::Client:
        break;
    }
    QMainWindow::mousePressEvent(event);
}

void CMainFrame::mouseMoveEvent(QMouseEvent* event) {
    const auto action =
        m_captionGesture.Move(event->globalPosition().toPoint(), QApplication::startDragDistance());
    if (action == skin::CaptionGesture::Action::StartMove && windowHandle()) windowHandle()->startSystemMove();
    UpdateHover(event->position().toPoint());
    QMainWindow::mouseMoveEvent(event);
}

void CMainFrame::mouseReleaseEvent(QMouseEvent* event) {
    if (event->button() == Qt::LeftButton) m_captionGesture.Release();
    if (event->button() == Qt::LeftButton && m_pressedButton >= 0) {
        const int pressed = m_pressedButton;
        m_pressedButton = -1;
        update(CurrentLayout().captionBand);
        const skin::FrameHit hit = skin::HitTestFrame(CurrentLayout(), event->position().toPoint());
        if (hit.kind == skin::FrameHit::Kind::Button && hit.button == pressed) RunCaptionButton(pressed);
        return;
    }
    QMainWindow::mouseReleaseEvent(event);
}

void CMainFrame::mouseDoubleClickEvent(QMouseEvent* event) {
    const skin::FrameHit hit = skin::HitTestFrame(CurrentLayout(), event->position().toPoint());
    if (event->button() == Qt::LeftButton && hit.kind == skin::FrameHit::Kind::Caption) {
        if (m_captionGesture.DoubleClick() == skin::CaptionGesture::Action::ToggleMaximize) RunCaptionButton(1);
        return;
    }
    QMainWindow::mouseDoubleClickEvent(event);
}

void CMainFrame::leaveEvent(QEvent* event) {
    if (m_hotButton >= 0) {
        m_hotButton = -1;
        update(CurrentLayout().captionBand);
    }
    unsetCursor();
    QMainWindow::leaveEvent(event);
}
