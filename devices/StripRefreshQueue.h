#pragma once
// Strip refreshes that the receive thread asks of the UI thread, coalesced
// per RXID: a request only marks what to refresh, and one message drains all
// marks. A refresh reads the record when it runs, so the latest state wins;
// nothing grows with the frame rate, and a mark set after a drain has taken
// its RXID's marks asks for the next drain, so no refresh is lost at the end
// of a burst.

#include "app/DeviceTables.h"

#include <array>
#include <atomic>
#include <cstdint>

class StripRefreshQueue {
public:
    enum Refresh : std::uint32_t {
        REFRESH_ALL = 1u << 0,
        REFRESH_LEVELS = 1u << 1,
        REFRESH_INDICATOR = 1u << 2,
        UPDATE_NAME = 1u << 3,
    };

    // Any thread. Returns true when the caller must post the drain message
    // (no drain was pending). An RXID outside 0..63 is dropped.
    bool Request(int rxid, std::uint32_t refreshes);

    // UI thread: calls apply(rxid, refreshes) for every marked RXID, marks
    // taken.
    template <typename Apply>
    void Drain(Apply apply) {
        m_drainPending.store(false);
        for (int rxid = 0; rxid < RXID_LIMIT; ++rxid) {
            if (const std::uint32_t refreshes = m_pending[rxid].exchange(0)) apply(rxid, refreshes);
        }
    }

    // Forgets every mark (a new panel starts empty).
    void Clear();

private:
    std::array<std::atomic<std::uint32_t>, RXID_LIMIT> m_pending{};
    std::atomic<bool> m_drainPending{false};
};

// The queue of the device panel's strips.
StripRefreshQueue& PanelStripRefreshes();
