#include "devices/StripRefreshQueue.h"

bool StripRefreshQueue::Request(int rxid, std::uint32_t refreshes) {
    if (!IsValidRxid(rxid) || refreshes == 0) return false;
    m_pending[rxid].fetch_or(refreshes);
    return !m_drainPending.exchange(true);
}

void StripRefreshQueue::Clear() {
    for (auto& pending : m_pending) pending.store(0);
    m_drainPending.store(false);
}

StripRefreshQueue& PanelStripRefreshes() {
    static StripRefreshQueue queue;
    return queue;
}
