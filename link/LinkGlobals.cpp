/*
 * Defines the link's globals and guards both address strings with SharedTablesLock, so a reader on
 * another thread never gets a half-written string.
 */
#include "link/LinkGlobals.h"

#include "app/DeviceTables.h"

std::string g_targetIp = DEFAULT_TARGET_IP;
std::atomic<int> g_udpPort{LINK_UDP_PORT};
platform::GuardedSocket g_deviceSocket;
platform::Event g_receiveStopEvent(platform::Event::Reset::Auto);

namespace {

// File-local, so the locked accessors are the only way in.
std::string g_bindAddress = DEFAULT_BIND_ADDRESS;

}  // namespace

std::string TargetIp() {
    SharedTablesLock lock;
    return g_targetIp;
}

void SetTargetIp(const std::string& dotted) {
    SharedTablesLock lock;
    g_targetIp = dotted;
}

std::string LinkBindAddress() {
    SharedTablesLock lock;
    return g_bindAddress;
}

void SetLinkBindAddress(const std::string& dotted) {
    SharedTablesLock lock;
    g_bindAddress = dotted;
}
