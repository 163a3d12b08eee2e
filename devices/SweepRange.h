#pragma once
// The hosts the discovery sweep probes: .2 to .254 of the station's /24,
// without the station itself and, when the interface's prefix is narrower
// than /24, without the hosts outside it (and its network and broadcast).

#include <cstdint>
#include <vector>

class SweepRange {
public:
    SweepRange() = default;
    SweepRange(std::uint32_t ownAddress, std::uint32_t netmask);

    std::uint32_t OwnAddress() const { return m_own; }
    // Host numbers 2..254 in order, each flagged whether it is probed.
    bool IsProbed(int host) const;
    std::uint32_t HostAddress(int host) const { return (m_own & 0xFFFFFF00u) | static_cast<std::uint32_t>(host); }
    // Answers count only from addresses the sweep may probe.
    bool Contains(std::uint32_t address) const;
    int ProbedCount() const;

    static constexpr int FIRST_HOST = 2;
    static constexpr int LAST_HOST = 254;

private:
    std::uint32_t m_own = 0;
    std::uint32_t m_netmask = 0xFFFFFF00u;
};
