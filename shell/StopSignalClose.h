#pragma once
// A stop signal (SIGTERM, SIGINT, SIGHUP: kill, Ctrl+C in the terminal that
// started the program, the terminal closing) asks the main window to close,
// as its close button does, the dialogs open over it first: the link ends
// whole and the program ends once every box the close raised has been
// answered. One that comes while the
// program is already closing ends it as soon as the link's end has run,
// without waiting for the boxes.

#include "platform/StopSignalNotifier.h"

#include <QPointer>

class CMainFrame;

class StopSignalClose {
public:
    // On the UI thread, before the window shows. A signal taken once the
    // frame has gone changes nothing: the program is ending.
    explicit StopSignalClose(CMainFrame* frame);

private:
    void OnStopSignal();

    QPointer<CMainFrame> m_frame;
    platform::StopSignalNotifier m_notifier;
};
