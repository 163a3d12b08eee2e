/*
 * Keeps per RXID the kinds of strip refresh asked for and the order they were last asked in,
 * packed as four-bit codes in one atomic word. Only the first request after a drain is told to
 * schedule one.
 */
#include "devices/StripRefreshQueue.h"

namespace {

constexpr int kNibble = 4;

// The packed marks without the kind of bit number bit, order kept.
std::uint32_t Without(std::uint32_t packed, int bit) {
    std::uint32_t kept = 0;
    int shift = 0;
    for (; packed != 0; packed >>= kNibble) {
        const std::uint32_t code = packed & 0xFu;
        if (code == static_cast<std::uint32_t>(bit + 1)) continue;
        kept |= code << shift;
        shift += kNibble;
    }
    return kept;
}

// The packed marks with the kind of bit number bit as the latest.
std::uint32_t WithLatest(std::uint32_t packed, int bit) {
    const std::uint32_t kept = Without(packed, bit);
    int shift = 0;
    while ((kept >> shift) != 0) shift += kNibble;
    // Codes are the bit number plus one, so zero ends the list, with the oldest in the low nibble:
    // asking for bit 0 again in 0x21 gives 0x12.
    return kept | (static_cast<std::uint32_t>(bit + 1) << shift);
}

}  // namespace

StripRefreshQueue::Order::Order(std::uint32_t packed) {
    for (; packed != 0 && m_count < KIND_COUNT; packed >>= kNibble) {
        m_kinds[m_count++] = static_cast<Refresh>(1u << ((packed & 0xFu) - 1));
    }
}

std::uint32_t StripRefreshQueue::Order::Mask() const {
    std::uint32_t mask = 0;
    for (const Refresh kind : *this) mask |= kind;
    return mask;
}

bool StripRefreshQueue::Request(int rxid, std::uint32_t refreshes) {
    refreshes &= (1u << KIND_COUNT) - 1;
    if (!IsValidRxid(rxid) || refreshes == 0) return false;
    std::atomic<std::uint32_t>& pending = m_pending[rxid];
    std::uint32_t current = pending.load();
    std::uint32_t next = 0;
    do {
        next = current;
        for (int bit = 0; bit < KIND_COUNT; ++bit) {
            if (refreshes & (1u << bit)) next = WithLatest(next, bit);
        }
    } while (!pending.compare_exchange_weak(current, next));
    // True only for the call that sets the flag, so a burst of requests schedules one drain.
    return !m_drainPending.exchange(true);
}

void StripRefreshQueue::Clear() {
    for (auto& pending : m_pending) pending.store(0);
    m_drainPending.store(false);
}
