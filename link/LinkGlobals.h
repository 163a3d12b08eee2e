#pragma once
// Globals of the device link that every sender and the receive thread use.

#include "platform/Event.h"
#include "platform/GuardedSocket.h"

#include <atomic>
#include <string>

constexpr int LINK_UDP_PORT = 39020;
constexpr const char* DEFAULT_TARGET_IP = "192.168.1.88";
constexpr const char* DEFAULT_BIND_ADDRESS = "0.0.0.0";  // every local address

// Dotted IPv4 address of the networked unit. Guarded by SharedTablesLock:
// read and write it through TargetIp / SetTargetIp.
extern std::string g_targetIp;
// Local port of the link socket and destination port of every command.
extern std::atomic<int> g_udpPort;
// The link socket; owned by the receive thread, sent on from any thread.
extern platform::GuardedSocket g_deviceSocket;
// Auto-reset: setting it asks the receive thread to end.
extern platform::Event g_receiveStopEvent;

std::string TargetIp();
void SetTargetIp(const std::string& dotted);

// Local address the link socket binds (a setting, so that tests can run the
// program and a peer side by side on loopback addresses).
std::string LinkBindAddress();
void SetLinkBindAddress(const std::string& dotted);
