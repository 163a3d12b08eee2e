#pragma once
// The command service: the program's one set of command encoders, reached
// through TheCommandService() by link control, the reply decoder and every
// dialog. Each operation builds one frame and, when its last argument send
// is 1, hands it to the transport together with the minimum gap the unit
// needs before the next frame. The link's transport is a paced queue: the
// caller never sleeps, a sender thread keeps order and gaps on the wire.
// Tests replace the transport (ScopedCommandTransport) and record frames and
// gaps byte for byte. Callable from any thread.
//
// Operation            frame (fields in order)                               gap after
// SendBandScan         %A07 rxid(2d) flag(d) step(3X) port(d)                10 ms
// SendSweepRequest     %Q18 unit(2d) level(2X) markerMode(2X)                10 ms
//                           markerIndex(4X) centreKHz(6X) spanKHz(6X) start(2X)
// SendSetFrequency     %C0B rxid(2d) mode(d) value(5X) port(d) group(2X)     10 ms
//                           (also written as a trace row, sent or not)
// SendStatusQuery      %D03 rxid(2d) port(d)                                 10 ms
// SendSync             %E03 rxid(2d) port(d)                                 10 ms
// SendSetRxid          %I05 old(2d) new(2d) port(d)                          10 ms
// SendStopReports      %K0211                                                none
// SendPortList         %L len(2d, decimal) port(d) count(2d) rxid(2d)...     10 ms
// SendSetName          %N09 rxid(2d) name(6 bytes, code page 936) port(d)    10 ms
// SendSettings         %Z0D rxid(2d) mode(d) squelch(X) A(d) volume(2X)      none
//                           B(d) rxLock(d) C(d) port(d) txLock(d) D(d)
// SendHostAddress      %X01,06,aaabbbcccddd,udpPort,                         none
// SendActivePortLists  SendPortList of port 0, then of port 1               10 ms each
// Every frame ends with its CRC (4X) and "#". A sequence that needs a longer
// pause after a frame adds it with PauseAfterLast(ms).

#include "link/IFrameTransport.h"

#include <atomic>
#include <chrono>
#include <cstdint>
#include <mutex>
#include <string>
#include <string_view>

class DeviceCommands {
public:
    static constexpr int COMMAND_GAP_MS = 10;

    explicit DeviceCommands(IFrameTransport& transport) : m_transport(&transport) {}
    DeviceCommands(const DeviceCommands&) = delete;
    DeviceCommands& operator=(const DeviceCommands&) = delete;

    void SendBandScan(int rxid, int flag, int step, int port, int send);
    void SendSweepRequest(int unit, int levelSetting, int markerMode, int markerIndex, int centreKHz, int spanKHz,
                          int start, int send);
    // value: the channel or the frequency in kHz as five hex digits ("%05X").
    // Also writes the frame as a trace row, whether or not it is sent.
    void SendSetFrequency(int rxid, std::string_view value, int mode, int group, int port, int send);
    void SendStatusQuery(int rxid, int port, int send);
    void SendSync(int rxid, int port, int send);
    void SendSetRxid(int oldRxid, int newRxid, int port, int send);
    void SendStopReports(int send);
    // count RXIDs of rxids (at most 64 are sent).
    void SendPortList(int port, int count, const int* rxids, int send);
    void SendSetName(int rxid, std::string_view name, int port, int send);
    void SendSettings(int rxid, int mode, int squelch, int settingA, int volume, int settingB, int rxLock,
                      int settingC, int txLock, int settingD, int port, int send);
    void SendHostAddress(int send);
    // The per-port lists of the online receivers: port 0, then port 1, each
    // in the order the receivers first answered; a port without one sends nothing.
    void SendActivePortLists();

    // The next frame leaves at least ms later than the last one's own gap.
    void PauseAfterLast(int ms);
    // Waits until every frame handed over has left (at most limit).
    bool WaitUntilSent(std::chrono::milliseconds limit);
    // Drops the frames that have not left yet.
    void DiscardPending();
    // The transport's frame numbers (IFrameTransport::FramesLeft).
    std::uint64_t FramesHandedOver() const { return Transport().FramesHandedOver(); }
    std::uint64_t FramesLeft() const { return Transport().FramesLeft(); }

    // The link ends: drops what has not left yet, queues the stop frame, and
    // refuses every later frame and pause, whichever thread asks (a reply
    // decoded meanwhile must not follow the stop frame), until OpenLink.
    void EndLink();
    // A new link starts: frames are handed over again.
    void OpenLink();

    // Replaces the transport; returns the previous one.
    IFrameTransport& SetTransport(IFrameTransport& transport);

    // This computer's IPv4 address as the hello carries it: the local address
    // of the route to the target; 0.0.0.0 when there is none.
    static std::uint32_t OwnAddressForHello();

private:
    void Send(const std::string& frame, int send, int gapAfterMs);
    IFrameTransport& Transport() const { return *m_transport.load(); }

    std::atomic<IFrameTransport*> m_transport;
    // Held while a frame is handed over, so that none slips in after EndLink.
    std::mutex m_linkMutex;
    bool m_linkEnded = false;
};

// The program's command service, on the link's paced queue unless replaced.
DeviceCommands& TheCommandService();

// Gives the command service another transport for the lifetime of a scope.
class ScopedCommandTransport {
public:
    explicit ScopedCommandTransport(IFrameTransport& transport)
        : m_previous(TheCommandService().SetTransport(transport)) {}
    ~ScopedCommandTransport() { TheCommandService().SetTransport(m_previous); }
    ScopedCommandTransport(const ScopedCommandTransport&) = delete;
    ScopedCommandTransport& operator=(const ScopedCommandTransport&) = delete;

private:
    IFrameTransport& m_previous;
};
