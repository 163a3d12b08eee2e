// The display bar's log under a unit that floods it: trace rows of the size
// of an RXID-change frame written as fast as a receive thread can, the bar
// catching up as its timer would. Prints the rows kept, the rows dropped and
// the resident memory after each step, which stays flat once the log is full.
//
// Usage: log-flood-bench [frames]   (80000 by default)

#include "plan/CDisplayDlg.h"
#include "plan/PlanLogModel.h"

#include <QApplication>
#include <QTableWidget>

#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <string>

namespace {

// Resident memory of the process in kB, from the kernel's status file.
long ResidentKb() {
    std::ifstream status("/proc/self/status");
    std::string line;
    while (std::getline(status, line)) {
        if (line.rfind("VmRSS:", 0) == 0) return std::atol(line.c_str() + 6);
    }
    return -1;
}

}  // namespace

int main(int argc, char** argv) {
    qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    const int frames = argc > 1 ? std::max(1, std::atoi(argv[1])) : 80000;
    constexpr int kSteps = 8;
    constexpr int kRowsPerRefresh = 100;  // a flood between two of the bar's 30 ms refreshes

    PlanLogModel log;
    CDisplayDlg bar(log);
    bar.resize(900, 300);
    bar.show();
    std::printf("{\"frames\": 0, \"kept\": 0, \"dropped\": 0, \"rss_kb\": %ld}\n", ResidentKb());
    for (int step = 1; step <= kSteps; ++step) {
        const int until = frames / kSteps * step;
        for (int frame = frames / kSteps * (step - 1); frame < until; ++frame) {
            char text[32];
            std::snprintf(text, sizeof text, "%%P%02d%02d0%04X#", frame % 64, (frame + 1) % 64, frame & 0xFFFF);
            log.AddTraceRow(text);
            if (frame % kRowsPerRefresh == 0) bar.RefreshFromModel();
        }
        bar.RefreshFromModel();
        QApplication::processEvents();
        std::printf("{\"frames\": %d, \"kept\": %zu, \"dropped\": %zu, \"list_rows\": %d, \"rss_kb\": %ld}\n", until,
                    log.RowCount(), log.DroppedRows(), bar.m_logList->rowCount(), ResidentKb());
    }
    return 0;
}
