#pragma once
// Every piece of state the program shares between its parts, put back as a
// fresh start of the program would have it: tests that touch any of it start
// and end from the same ground. A new global belongs in ResetSharedState.
//
// Seams that tests install for a scope (clock, message boxes, trace
// sink) are restored by their own scoped objects and are left alone here.

namespace testsupport {

// Free device-table entries and unowned status records carry id -1; the scan
// buffer, online list, sweep settings, band tables, target and bind address,
// link port, link and plan flags, pending action, plan result, log and
// intermodulation tables, the sweep snapshot and its peak store, custom colours and the language are reset; the
// database is closed and points at its default file again.
void ResetSharedState();

// Only the tables under the shared tables' lock (device table, link data,
// online list, sweep settings, band tables); the database stays open.
void ResetSharedTables();

// Carries out what is still posted to the UI thread (messages to windows that
// are gone are dropped), so that nothing one test posted runs in the next.
void RunPostedUiWork();

// Resets on entry and again on exit, each time after the posted UI work has
// run; a member of a fixture, before any member that sets shared state up.
class SharedStateReset {
public:
    SharedStateReset() {
        RunPostedUiWork();
        ResetSharedState();
    }
    ~SharedStateReset() {
        RunPostedUiWork();
        ResetSharedState();
    }
    SharedStateReset(const SharedStateReset&) = delete;
    SharedStateReset& operator=(const SharedStateReset&) = delete;
};

}  // namespace testsupport
