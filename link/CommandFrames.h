#pragma once
// The text of every command frame sent to the networked unit. Pure functions:
// sending, gaps and tracing are the command service's business (DeviceCommands).

#include <cstdint>
#include <span>
#include <string>
#include <string_view>

constexpr int PORT_LIST_MAX_RXIDS = 64;
constexpr std::size_t NAME_WIRE_LENGTH = 6;  // bytes of a name on the wire

std::string BuildBandScanFrame(int rxid, int flag, int step, int port);
std::string BuildSweepRequestFrame(int unit, int levelSetting, int markerMode, int markerIndex, int centreKHz,
                                   int spanKHz, int start);
// value: five hex digits, inserted unchanged.
std::string BuildSetFrequencyFrame(int rxid, std::string_view value, int mode, int group, int port);
std::string BuildStatusQueryFrame(int rxid, int port);
std::string BuildSyncFrame(int rxid, int port);
std::string BuildSetRxidFrame(int oldRxid, int newRxid, int port);
std::string BuildStopReportsFrame();
// At most PORT_LIST_MAX_RXIDS RXIDs are listed.
std::string BuildPortListFrame(int port, std::span<const int> rxids);
// name: UTF-8; sent as its first six code page 936 bytes (whole characters).
std::string BuildSetNameFrame(int rxid, std::string_view name, int port);
std::string BuildSettingsFrame(int rxid, int mode, int squelch, int settingA, int volume, int settingB, int rxLock,
                               int settingC, int txLock, int settingD, int port);
// hostAddress in host byte order.
std::string BuildHostAddressFrame(std::uint32_t hostAddress, int udpPort);
