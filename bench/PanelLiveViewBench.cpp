// The live view under load: the real receive thread and the real device panel
// with 64 receivers, a test peer on loopback sending each receiver's level
// frames at a fixed rate for a fixed time. Prints the UI thread's CPU share,
// the rest of the process (mostly the receive thread), and whether every
// strip ends on its receiver's last frame.
//
// Usage: panel-live-bench [seconds per run]   (runs 10 and 50 frames/s)

#include "app/CDeviceDatabase.h"
#include "app/DeviceTables.h"
#include "devices/CDevicePanelDlg.h"
#include "devices/StripRules.h"
#include "link/LinkFlags.h"
#include "link/LinkGlobals.h"
#include "tools/testpeer/TestPeer.h"

#include <QApplication>
#include <QElapsedTimer>
#include <QEventLoop>
#include <QTimer>
#include <QTemporaryDir>
#include <sqlite3.h>

#include <atomic>
#include <chrono>
#include <cstdio>
#include <ctime>
#include <fstream>
#include <functional>
#include <sstream>
#include <sys/resource.h>
#include <thread>

namespace {

// CPU time of the calling thread only: on the UI thread it measures the UI thread, and inside the
// sender lambda it measures the sender.
double ThreadCpuSeconds() {
    timespec now{};
    clock_gettime(CLOCK_THREAD_CPUTIME_ID, &now);
    return now.tv_sec + now.tv_nsec * 1e-9;
}

// CPU time of all threads of the process, so the receive thread's share is this total minus the UI
// and sender times.
double ProcessCpuSeconds() {
    timespec now{};
    clock_gettime(CLOCK_PROCESS_CPUTIME_ID, &now);
    return now.tv_sec + now.tv_nsec * 1e-9;
}

// Builds the schema from the source tree's schema.sql and adds 64 Device1 rows (SerialID 1..64 for
// ID 0..63) in one sqlite3_exec; returns false if the open or any statement fails.
bool CreateDatabase(const std::string& path) {
    std::ifstream in(std::string(SOREL_SOURCE_DIR) + "/res/database/schema.sql");
    std::stringstream sql;
    sql << in.rdbuf();
    for (int id = 0; id < 64; ++id)
        sql << "insert into Device1 (SerialID, ID) values (" << id + 1 << ", " << id << ");";
    sqlite3* db = nullptr;
    if (sqlite3_open(path.c_str(), &db) != SQLITE_OK) return false;
    const bool ok = sqlite3_exec(db, sql.str().c_str(), nullptr, nullptr, nullptr) == SQLITE_OK;
    sqlite3_close(db);
    return ok;
}

// Runs the UI event loop, idle between events, until the condition holds.
void ServeUiUntil(const std::function<bool()>& condition) {
    QEventLoop loop;
    QTimer check;
    // Polls the condition every 20 ms instead of blocking, so between checks the loop keeps
    // serving the panel's timers and received frames.
    QObject::connect(&check, &QTimer::timeout, &loop, [&] {
        if (condition()) loop.quit();
    });
    check.start(20);
    loop.exec();
}

// The level differs per receiver and per frame, so the check can tell which frame a strip shows.
// For example, rxid 3 at frame 99 gives 102 % 70 = 32.
int RfLevelFor(int rxid, int frame) { return (rxid + frame) % 70; }

// One run: every receiver sends `rate` level frames per second for `seconds`.
void Run(testpeer::TestPeer& peer, int rate, double seconds) {
    // For example, 50 frames/s for 10 s gives 500 frames per receiver, 32,000 in all.
    const int framesPerReceiver = static_cast<int>(rate * seconds);
    std::atomic<bool> done{false};
    double senderCpu = 0;
    const double uiStart = ThreadCpuSeconds();
    const double processStart = ProcessCpuSeconds();
    QElapsedTimer wall;
    wall.start();
    // The sender runs on its own thread, so the UI thread's CPU time covers only the UI thread's
    // own work.
    std::thread sender([&] {
        const double start = ThreadCpuSeconds();
        const auto begin = std::chrono::steady_clock::now();
        for (int frame = 0; frame < framesPerReceiver; ++frame) {
            // Sleeps to an absolute schedule counted from the start, with frame k due at k/rate
            // seconds, so a late round does not delay later ones.
            std::this_thread::sleep_until(begin + std::chrono::microseconds(1000000LL * frame / rate));
            for (int rxid = 0; rxid < 64; ++rxid) {
                testpeer::LevelReply levels;
                levels.rxid = rxid;
                levels.rf1Level = RfLevelFor(rxid, frame);
                levels.battery = frame % 5;
                peer.Send(levels);
            }
        }
        // Written before done is set, and read only after join.
        senderCpu = ThreadCpuSeconds() - start;
        done = true;
    });
    // Serves the UI while frames arrive; done is noticed within one 20 ms check.
    ServeUiUntil([&] { return done.load(); });
    sender.join();
    // Let the last frames arrive and be drawn.
    QElapsedTimer settle;
    settle.start();
    ServeUiUntil([&] { return settle.elapsed() >= 500; });
    const double elapsed = wall.elapsed() / 1000.0;
    const double uiCpu = ThreadCpuSeconds() - uiStart;
    // What the process used beyond the UI thread and the sender, mostly the receive thread.
    const double restCpu = ProcessCpuSeconds() - processStart - uiCpu - senderCpu;

    int onLastFrame = 0;
    const int last = framesPerReceiver - 1;
    for (int rxid = 0; rxid < 64; ++rxid) {
        int thresholds[12] = {};
        {
            // The link data is one of the shared tables, so its thresholds are copied under that
            // lock.
            SharedTablesLock lock;
            std::copy(std::begin(g_linkData.status[rxid].rfThresholds), std::end(g_linkData.status[rxid].rfThresholds),
                      thresholds);
        }
        const StripView& view = g_channelStrips[rxid]->View();
        // A strip counts only when both its RF A cells and its battery cells match what the last
        // frame's level and battery value give.
        if (view.rfCellsA == RfCellCount(RfLevelFor(rxid, last), thresholds) &&
            view.batteryCells == BatteryCellCount(last % 5))
            ++onLastFrame;
    }
    std::printf("64 x %d frames/s for %.1f s: UI thread %.1f%% of a core, receive thread and rest %.1f%%, "
                "strips on their last frame %d/64\n",
                rate, elapsed, 100.0 * uiCpu / elapsed, 100.0 * restCpu / elapsed, onLastFrame);
}

}  // namespace

int main(int argc, char** argv) {
    qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    const double seconds = argc > 1 ? std::atof(argv[1]) : 10.0;

    QTemporaryDir folder;
    // A fresh database in a temporary folder that is removed at exit, so the bench never opens an
    // existing one.
    const std::string path = folder.filePath("sorel3.db").toStdString();
    if (!CreateDatabase(path)) return 1;
    g_database.SetFilePath(path);
    if (!g_database.Open()) return 1;

    testpeer::TestPeer peer;
    testpeer::TestPeer::Options options;
    options.address = "127.0.0.2";
    options.port = 0;
    std::string error;
    if (!peer.Start(options, &error)) {
        std::fprintf(stderr, "peer: %s\n", error.c_str());
        return 1;
    }
    SetLinkBindAddress("127.0.0.1");
    g_udpPort = peer.Port();
    SetTargetIp("127.0.0.2");
    peer.SetProgramEndpoint("127.0.0.1", peer.Port());

    QWidget host;
    CDevicePanelDlg panel(&host);
    host.resize(1040, 700);
    panel.setGeometry(0, 0, 1040, 700);
    host.show();
    panel.Link().ReceiveThread().Start();
    // Frames sent before the receive thread is bound would be lost, so the bench waits up to 5 s
    // and gives up with 1.
    if (!panel.Link().ReceiveThread().WaitUntilBound(5000)) return 1;
    g_linkUp = true;
    for (int rxid = 0; rxid < 64; ++rxid) {
        testpeer::StatusReply status;
        status.rxid = rxid;
        // Every receiver gets the same six thresholds before any level frame, so the strips have
        // thresholds to draw against.
        status.rfThresholds = {10, 20, 30, 40, 50, 60};
        peer.Send(status);
    }

    Run(peer, 10, seconds);
    Run(peer, 50, seconds);

    // Clears the link flag before stopping the receive thread, allowing it 5 s, and stops the peer
    // last.
    g_linkUp = false;
    panel.StopReceiveThread(std::chrono::seconds(5));
    peer.Stop();
    return 0;
}
