#pragma once
// The application's only top-level window. A frameless window whose caption
// and borders the skin paints; under the caption the explorer toolbar, in
// the middle the view, at the bottom the plan display bar (hidden until a
// plan calculation asks for it). Closing while the link is up is deferred
// until link control has disconnected and the receive thread has ended; and
// closing, which ends the program, waits until every box owed to the
// operator (one the link's end posted) has been answered.

#include "platform/MessageWindow.h"
#include "ui/CExplorerBar.h"
#include "ui/CColorChooserBar.h"
#include "ui/CEqualizerBar.h"
#include "ui/CNavigationBar.h"
#include "ui/CaptionGesture.h"
#include "ui/CaptionLayout.h"
#include "shell/MainFrameFlagHandler.h"

#include <QMainWindow>
#include <chrono>
#include <functional>

class QDockWidget;

class CMainFrame : public QMainWindow, public platform::MessageWindow {
    Q_OBJECT
public:
    static constexpr UINT kFlagTimer = 1;          // 300 ms: display bar requests, deferred close, owed boxes
    static constexpr UINT kFlagTimerPeriodMs = 300;
    static constexpr UINT kCloseTimer = 2;         // the pause between the thread's end and closing
    static constexpr UINT kClosePauseMs = 500;
    static constexpr std::chrono::milliseconds kReceiveThreadJoinLimit{2000};
    // After a maximise request, how long the window system has to size the
    // window before the frame sizes itself to the screen's work area.
    static constexpr UINT kMaximizeCheckTimer = 3;
    static constexpr UINT kMaximizeCheckMs = 400;

    // Stops the receive thread and joins it, waiting at most the given time;
    // true when no receive thread runs afterwards.
    using ReceiveThreadStop = std::function<bool(std::chrono::milliseconds limit)>;

    explicit CMainFrame(int language = 2, QWidget* parent = nullptr);
    ~CMainFrame() override;

    void SetView(QWidget* view);
    void SetDisplayBar(QWidget* displayBar);
    void SetCommandHandler(CommandHandler handler);
    void SetReceiveThreadStop(ReceiveThreadStop stop) { m_receiveThreadStop = std::move(stop); }

    CExplorerBar* ExplorerBar() const { return m_explorerBar; }
    QDockWidget* DisplayDock() const { return m_displayDock; }
    CColorChooserBar& ColorChooserBar() { return m_colorChooserBar; }

    skin::FrameLayout CurrentLayout() const;

    // Gives the window, before it is first shown, the normal geometry kept in
    // the profile (or one that fits the screen); from then on the window keeps
    // its normal geometry in the profile when it closes.
    void PlaceFromProfile();
    // The geometry a restore goes back to, also while maximised.
    QRect NormalGeometryToKeep() const;

    // Closes as close() does, but the program then ends as soon as the
    // link's end has run: the boxes still owed are not waited for, and a box
    // still up ends unanswered. A close under way goes on so.
    void CloseWithoutWaitingForBoxes();

    void OnTimer(UINT id) override;

protected:
    void paintEvent(QPaintEvent* event) override;
    void closeEvent(QCloseEvent* event) override;
    void changeEvent(QEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;
    void mouseMoveEvent(QMouseEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;
    void mouseDoubleClickEvent(QMouseEvent* event) override;
    void leaveEvent(QEvent* event) override;

private:
    void ApplyFrameState();
    void OnWindowStateChange(Qt::WindowStates oldState);
    void FitToScreenIfNotMaximized();
    void RunCaptionButton(int index);
    bool StopReceiveThread();
    void CloseAuthorised();
    void UpdateHover(const QPoint& position);

    CExplorerBar* m_explorerBar;
    CNavigationBar m_navigationBar;
    CColorChooserBar m_colorChooserBar;
    CEqualizerBar m_equalizerBar;
    QDockWidget* m_displayDock;

    MainFrameFlagHandler m_flags;
    ReceiveThreadStop m_receiveThreadStop;
    bool m_closeAuthorised = false;
    bool m_closeWaitsForBoxes = false;  // a close put off until the owed boxes are answered
    bool m_waitsForBoxes = true;        // a close waits for the owed boxes at all
    bool m_fittedToScreen = false;  // maximised by the frame itself, not the window system
    bool m_fitting = false;
    bool m_keepsPlacement = false;  // placed from the profile, so kept there
    QRect m_restoreGeometry;        // the normal geometry when the maximise was asked for
    int m_hotButton = -1;
    int m_pressedButton = -1;
    skin::CaptionGesture m_captionGesture;
};
