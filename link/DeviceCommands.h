#pragma once
// The command encoders of the device panel. Each builds one frame, sends it
// when the last argument send is 1, and then pauses the calling thread so
// that commands reach the unit paced (10 ms, except the stop, settings and
// hello commands). The panel keeps these operations under the same names and
// calls into this object; it runs on the UI thread and on the receive thread.

#include "link/FrameTransport.h"

#include <cstdint>
#include <string>
#include <string_view>

class DeviceCommands {
public:
    static constexpr int COMMAND_PAUSE_MS = 10;

    explicit DeviceCommands(IFrameTransport& transport = LinkTransport()) : m_transport(transport) {}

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

    // This computer's IPv4 address as the hello carries it: the local address
    // of the route to the target; 0.0.0.0 when there is none.
    static std::uint32_t OwnAddressForHello();

private:
    void Send(const std::string& frame, int send);
    static void Pause();

    IFrameTransport& m_transport;
};
