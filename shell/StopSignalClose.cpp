#include "shell/StopSignalClose.h"

#include "link/LinkFlags.h"
#include "shell/CMainFrame.h"

#include <QDialog>
#include <QPointer>
#include <vector>

namespace {

// The dialogs open over the frame close as their close buttons close them:
// the action that runs one ends, and the link's close can begin. A box is
// not among them: it belongs to no window, and the close waits for it.
void CloseDialogsOver(CMainFrame& frame) {
    std::vector<QPointer<QDialog>> open;
    for (QDialog* dialog : frame.findChildren<QDialog*>())
        if (dialog->isWindow() && dialog->isVisible()) open.emplace_back(dialog);
    for (const QPointer<QDialog>& dialog : open)
        if (dialog) dialog->close();
}

}  // namespace

StopSignalClose::StopSignalClose(CMainFrame* frame) : m_frame(frame), m_notifier([this] { OnStopSignal(); }) {}

void StopSignalClose::OnStopSignal() {
    if (m_frame == nullptr) return;
    // g_quitting: a close is under way, whether a signal or the window's
    // close button asked for it.
    if (g_quitting) {
        m_frame->CloseWithoutWaitingForBoxes();
        return;
    }
    CloseDialogsOver(*m_frame);
    m_frame->close();
}
