/*
 * Puts the program's globals back to a start state in groups: tables under the shared tables'
 * lock, link settings and flags, plan state, and the database. ResetSharedState runs the groups in
 * that order, then sets the colours, the language and the settings paths. RunPostedUiWork empties
 * the UI thread's queue only when it is called on that thread.
 */
#include "tests/support/SharedStateReset.h"

#include "app/BandCatalog.h"
#include "app/CDeviceDatabase.h"
#include "app/DeviceTables.h"
#include "app/Language.h"
#include "app/PendingAction.h"
#include "app/SweepSnapshot.h"
#include "link/DeviceCommands.h"
#include "link/LinkExchanges.h"
#include "link/LinkFlags.h"
#include "link/LinkGlobals.h"
#include "link/RxidMoveStore.h"
#include "plan/IntermodCheck.h"
#include "plan/PlanFlags.h"
#include "plan/PlanLogModel.h"
#include "plan/PlanResult.h"
#include "plan/PlanRunClock.h"
#include "platform/ProfileSettings.h"
#include "ui/ColorPickerModel.h"
#include "shell/MainFrameFlagHandler.h"
#include "tests/support/EventLoop.h"
#include "ui/SkinSettings.h"

#include <QCoreApplication>
#include <QThread>

#include <memory>

namespace testsupport {

namespace {

// Holds the shared tables' lock for the whole reset, so no other holder of that lock sees a
// half-cleared table. Each device entry and status record is set to defaults and then given id -1,
// so every slot reads as free.
void ResetTablesLocked() {
    SharedTablesLock lock;
    for (DeviceEntry& entry : g_deviceTable) {
        entry = DeviceEntry{};
        entry.id = -1;
    }
    g_deviceCount = 0;
    for (ChannelStatus& status : g_linkData.status) {
        status = ChannelStatus{};
        status.rxid = -1;
    }
    g_linkData.scan = ScanBuffer{};
    g_onlineReceivers.Reset();
    g_sweepSettings = SweepSettings{};
    for (BandEntry& band : g_bandTable) band = BandEntry{};
    for (BandCatalogEntry& band : g_bandCatalog) band = BandCatalogEntry{};
}

void ResetLink() {
    SetTargetIp(DEFAULT_TARGET_IP);
    SetLinkBindAddress(DEFAULT_BIND_ADDRESS);
    g_udpPort = LINK_UDP_PORT;
    g_linkUp = false;
    g_pollInProgress = false;
    g_closeRequested = false;
    g_quitting = false;
    TheLinkExchanges().Reset();
    RxidMoveStore::ForgetStoredMoves();
    g_settingsBusy = false;
    g_receiveThreadRunning = false;
    g_receiveStopEvent.Reset();
    g_pendingAction = ACTION_NONE;
    g_closePending = false;
    // Opening the command service's link comes last, once the target, port and flags hold their
    // start values.
    TheCommandService().OpenLink();
}

void ResetPlan() {
    g_planBusy = false;
    g_showDisplayBar = false;
    g_hideDisplayBar = false;
    g_planStopRequest = false;
    g_planPauseRequest = false;
    g_planFound = false;
    g_planResult.fill(0.0);
    g_planLog.Clear();
    g_planLog.SetProgress(0);
    g_planRunClock.Reset();
    for (IntermodTerm& term : g_harmonicTable) term = IntermodTerm{};
    for (IntermodTerm& term : g_harmonicSnapshot) term = IntermodTerm{};
    for (IntermodTerm& term : g_productTable) term = IntermodTerm{};
    g_harmonicCount = 0;
    g_productCount = 0;
    ResetSweepSnapshot();
}

void ResetDatabase() {
    g_database.Close();
    g_database.SetFilePath("");
}

}  // namespace

void ResetSharedTables() { ResetTablesLocked(); }

// Does nothing without an application object, or when called from any thread other than the
// application's. A call from a worker thread therefore leaves the queue as it is.
void RunPostedUiWork() {
    const QCoreApplication* app = QCoreApplication::instance();
    if (app && app->thread() == QThread::currentThread()) PumpPending();
}

void ResetSharedState() {
    ResetSharedTables();
    ResetLink();
    ResetPlan();
    ResetDatabase();
    // Every custom colour becomes white.
    g_customColors.fill(MakeColorRef(255, 255, 255));
    g_language = 2;
    platform::SetProfilePath("");
    skin::SetSkinSettingsPath({});
}

}  // namespace testsupport
