/*
 * Each Send operation builds its frame with the matching Build function and passes it through
 * Send, which drops it unless send is 1. Under m_linkMutex, Send also drops it once EndLink has
 * run, until OpenLink. The transport pointer is atomic, so SetTransport can swap it while other
 * threads send; WaitUntilSent, DiscardPending and the frame counts go to the transport without the
 * mutex. SendActivePortLists copies the per-port lists under the shared tables lock and sends them
 * only after releasing it.
 */
#include "link/DeviceCommands.h"

#include "app/DeviceTables.h"
#include "link/CommandFrames.h"
#include "link/LinkGlobals.h"
#include "link/LinkTransport.h"
#include "platform/ITraceSink.h"
#include "platform/UdpSocket.h"

#include <algorithm>
#include <span>

void DeviceCommands::Send(const std::string& frame, int send, int gapAfterMs) {
    // Any value other than 1 drops the frame without a trace; SendSetFrequency still writes its
    // trace row first.
    if (send != 1) return;
    std::lock_guard lock(m_linkMutex);
    // The ended flag is tested and the frame handed over under one hold of the mutex, so no frame
    // can reach the queue between EndLink's stop frame and OpenLink.
    if (!m_linkEnded) Transport().SendFrame(frame, gapAfterMs);
}

void DeviceCommands::PauseAfterLast(int ms) {
    std::lock_guard lock(m_linkMutex);
    if (!m_linkEnded) Transport().ExtendGap(ms);
}

bool DeviceCommands::WaitUntilSent(std::chrono::milliseconds limit) { return Transport().WaitUntilSent(limit); }

void DeviceCommands::DiscardPending() { Transport().DiscardPending(); }

void DeviceCommands::EndLink() {
    std::lock_guard lock(m_linkMutex);
    // The queue is emptied first so that the stop frame is the next to leave. It is emptied even
    // on a repeated EndLink, but only the first EndLink after an open queues a stop frame.
    Transport().DiscardPending();
    if (!m_linkEnded) Transport().SendFrame(BuildStopReportsFrame(), 0);
    m_linkEnded = true;
}

void DeviceCommands::OpenLink() {
    std::lock_guard lock(m_linkMutex);
    m_linkEnded = false;
}

// exchange swaps and returns the old pointer in one atomic step; ScopedCommandTransport keeps that
// value to put it back.
IFrameTransport& DeviceCommands::SetTransport(IFrameTransport& transport) { return *m_transport.exchange(&transport); }

DeviceCommands& TheCommandService() {
    // A function-local static: built on the first call, with initialisation safe across threads.
    static DeviceCommands service(LinkTransport());
    return service;
}

void DeviceCommands::SendBandScan(int rxid, int flag, int step, int port, int send) {
    Send(BuildBandScanFrame(rxid, flag, step, port), send, COMMAND_GAP_MS);
}

void DeviceCommands::SendSweepRequest(int unit, int levelSetting, int markerMode, int markerIndex, int centreKHz,
                                      int spanKHz, int start, int send) {
    Send(BuildSweepRequestFrame(unit, levelSetting, markerMode, markerIndex, centreKHz, spanKHz, start), send,
         COMMAND_GAP_MS);
}

void DeviceCommands::SendSetFrequency(int rxid, std::string_view value, int mode, int group, int port, int send) {
    const std::string frame = BuildSetFrequencyFrame(rxid, value, mode, group, port);
    // Traced before Send, so the row is written even when send is not 1 or the link has ended.
    AddTraceRow(frame);
    Send(frame, send, COMMAND_GAP_MS);
}

void DeviceCommands::SendStatusQuery(int rxid, int port, int send) {
    Send(BuildStatusQueryFrame(rxid, port), send, COMMAND_GAP_MS);
}

void DeviceCommands::SendSync(int rxid, int port, int send) {
    Send(BuildSyncFrame(rxid, port), send, COMMAND_GAP_MS);
}

void DeviceCommands::SendSetRxid(int oldRxid, int newRxid, int port, int send) {
    Send(BuildSetRxidFrame(oldRxid, newRxid, port), send, COMMAND_GAP_MS);
}

void DeviceCommands::SendStopReports(int send) { Send(BuildStopReportsFrame(), send, 0); }

void DeviceCommands::SendPortList(int port, int count, const int* rxids, int send) {
    // A null rxids sends an empty list. count is clamped to 0..PORT_LIST_MAX_RXIDS, so a negative
    // count also sends an empty list, and a count above the maximum sends only the first
    // PORT_LIST_MAX_RXIDS entries.
    const int listed = rxids == nullptr ? 0 : std::clamp(count, 0, PORT_LIST_MAX_RXIDS);
    Send(BuildPortListFrame(port, std::span<const int>(rxids, static_cast<std::size_t>(listed))), send,
         COMMAND_GAP_MS);
}

void DeviceCommands::SendSetName(int rxid, std::string_view name, int port, int send) {
    Send(BuildSetNameFrame(rxid, name, port), send, COMMAND_GAP_MS);
}

void DeviceCommands::SendSettings(int rxid, int mode, int squelch, int settingA, int volume, int settingB,
                                  int rxLock, int settingC, int txLock, int settingD, int port, int send) {
    Send(BuildSettingsFrame(rxid, mode, squelch, settingA, volume, settingB, rxLock, settingC, txLock, settingD,
                            port),
         send, 0);
}

std::uint32_t DeviceCommands::OwnAddressForHello() {
    // The local address of the route from the link bind address to the target on the UDP port; 0
    // when no route is found.
    return platform::LocalAddressForRoute(LinkBindAddress(), TargetIp(), static_cast<std::uint16_t>(g_udpPort.load()))
        .value_or(0);
}

void DeviceCommands::SendHostAddress(int send) {
    Send(BuildHostAddressFrame(OwnAddressForHello(), g_udpPort.load()), send, 0);
}

void DeviceCommands::SendActivePortLists() {
    // Both lists are taken in one hold of the tables; they are handed over
    // after it is released.
    PortListScratch lists[2];
    {
        SharedTablesLock lock;
        for (int port = 0; port < 2; ++port) {
            // Walking the online receivers in list order gives each port's list that order. A
            // receiver joins a port's list when a device row with its ID names that port.
            for (unsigned int i = 0; i < g_onlineReceivers.count; ++i) {
                const int rxid = g_onlineReceivers.rxids[i];
                for (int d = 0; d < g_deviceCount; ++d) {
                    if (g_deviceTable[d].id == rxid && g_deviceTable[d].port == port) lists[port].Append(rxid);
                }
            }
        }
    }
    for (int port = 0; port < 2; ++port) {
        // Sent with send forced to 1; a port with no receivers sends no frame.
        if (lists[port].count > 0)
            SendPortList(port, static_cast<int>(lists[port].count), lists[port].rxids, 1);
    }
}
