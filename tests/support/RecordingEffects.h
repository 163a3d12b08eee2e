/*
 * Stands in for the panel effects. Each override turns its call into one text row, in call order,
 * so a test compares the decoder's effects as a list of strings. All reads and writes of the rows
 * go through one mutex.
 */
#pragma once
// Records every window effect the reply decoder asks for, as text rows.

#include "link/IPanelEffects.h"

#include <mutex>
#include <string>
#include <vector>

namespace linktest {

class RecordingEffects : public IPanelEffects {
public:
    void RefreshStrip(int rxid) override { Record("RefreshStrip " + std::to_string(rxid)); }
    void RefreshLevels(int rxid) override { Record("RefreshLevels " + std::to_string(rxid)); }
    void RefreshIndicator(int rxid) override { Record("RefreshIndicator " + std::to_string(rxid)); }
    void UpdateNameLabel(int rxid) override { Record("UpdateNameLabel " + std::to_string(rxid)); }
    void ResetMeters(int rxid) override { Record("ResetMeters " + std::to_string(rxid)); }
    // Both ids go into one row, joined by an arrow: UpdateIdLabel(3, 7) records "UpdateIdLabel
    // 3->7".
    void UpdateIdLabel(int oldRxid, int newRxid) override {
        Record("UpdateIdLabel " + std::to_string(oldRxid) + "->" + std::to_string(newRxid));
    }
    void SetStatusConnected(bool connected) override { Record(connected ? "Connected" : "Disconnected"); }
    void StartStatusPollTimer() override { Record("StartPollTimer"); }
    void ShowNotice(const std::string& text) override { Record("Notice " + text); }

    // Returns a copy taken under the lock, so the caller's list does not change while more rows
    // are recorded.
    std::vector<std::string> Events() const {
        std::lock_guard lock(m_mutex);
        return m_events;
    }
    std::size_t Count() const {
        std::lock_guard lock(m_mutex);
        return m_events.size();
    }
    void Clear() {
        std::lock_guard lock(m_mutex);
        m_events.clear();
    }

private:
    void Record(std::string event) {
        std::lock_guard lock(m_mutex);
        m_events.push_back(std::move(event));
    }
    mutable std::mutex m_mutex;
    std::vector<std::string> m_events;
};

}  // namespace linktest
