/*
 * Decides which host numbers of the station's /24 the sweep probes, and whether an answering
 * address is one of them. Contains and ProbedCount both go through IsProbed.
 */
#include "devices/SweepRange.h"

SweepRange::SweepRange(std::uint32_t ownAddress, std::uint32_t netmask) : m_own(ownAddress) {
    // A prefix wider than /24 still sweeps only the /24.
    m_netmask = netmask | 0xFFFFFF00u;
}

bool SweepRange::IsProbed(int host) const {
    if (host < FIRST_HOST || host > LAST_HOST) return false;
    const std::uint32_t address = HostAddress(host);
    if (address == m_own) return false;
    if ((address & m_netmask) != (m_own & m_netmask)) return false;
    const std::uint32_t hostBits = address & ~m_netmask;
    // Host bits of zero give the subnet's network address, and all ones its broadcast. With a /26
    // and the station at .70, hosts .65 to .126 are probed except .70.
    return hostBits != 0 && hostBits != ~m_netmask;
}

bool SweepRange::Contains(std::uint32_t address) const {
    // This /24 check is needed because IsProbed sees only the low byte of the address.
    if ((address & 0xFFFFFF00u) != (m_own & 0xFFFFFF00u)) return false;
    return IsProbed(static_cast<int>(address & 0xFF));
}

int SweepRange::ProbedCount() const {
    int count = 0;
    for (int host = FIRST_HOST; host <= LAST_HOST; ++host) count += IsProbed(host) ? 1 : 0;
    return count;
}
