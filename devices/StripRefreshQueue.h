#pragma once
// Strip refreshes that the receive thread asks of the UI thread, coalesced
// per RXID: a request only marks what to refresh, and one message drains all
// marks. A refresh reads the record when it runs, so the latest state wins;
// nothing grows with the frame rate, and a mark set after a drain has taken
// its RXID's marks asks for the next drain, so no refresh is lost at the end
// of a burst.
//
// The marks of one RXID keep the order of their last requests: a full
// refresh (which turns the meters off) asked after a level refresh runs after
// it, as the replies came. Running each kind once, in that order, leaves the
// strip as running every request would, since each reads the same record.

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
    static constexpr int KIND_COUNT = 4;

    // The marked refreshes of one RXID, in the order of their last requests.
    class Order {
    public:
        explicit Order(std::uint32_t packed);
        int Count() const { return m_count; }
        Refresh operator[](int i) const { return m_kinds[i]; }
        const Refresh* begin() const { return m_kinds.data(); }
        const Refresh* end() const { return m_kinds.data() + m_count; }
        std::uint32_t Mask() const;

    private:
        std::array<Refresh, KIND_COUNT> m_kinds{};
        int m_count = 0;
    };

    // Any thread. Several refreshes in one request count in bit order.
    // Returns true when the caller must post the drain message (no drain was
    // pending). An RXID outside 0..63 is dropped.
    bool Request(int rxid, std::uint32_t refreshes);

    // UI thread: calls apply(rxid, order) for every marked RXID, marks taken.
    template <typename Apply>
    void Drain(Apply apply) {
        m_drainPending.store(false);
        for (int rxid = 0; rxid < RXID_LIMIT; ++rxid) {
            if (const std::uint32_t packed = m_pending[rxid].exchange(0)) apply(rxid, Order(packed));
        }
    }

    // Forgets every mark (a new panel starts empty).
    void Clear();

private:
    // One nibble per mark, oldest lowest: the kind's bit number + 1.
    std::array<std::atomic<std::uint32_t>, RXID_LIMIT> m_pending{};
    std::atomic<bool> m_drainPending{false};
};
